#include "engine/storage/MemoryKeyValueStore.h"

namespace engine {

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string(fallback);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second.assign(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

}  // namespace engine
