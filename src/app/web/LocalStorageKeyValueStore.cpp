#include "app/web/LocalStorageKeyValueStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

// Every access to localStorage can throw: reading it at all in some private modes, writing
// when the quota is used up. Each call catches and answers "no".
EM_JS(char*, hw_storage_read_all, (), {
    try {
        const out = {};
        for (let i = 0; i < localStorage.length; ++i) {
            const key = localStorage.key(i);
            out[key] = localStorage.getItem(key);
        }
        return allocateUTF8(JSON.stringify(out));
    } catch (e) {
        console.warn("hexwest: localStorage cannot be read: " + e);
        return 0;
    }
});
EM_JS(int, hw_storage_set, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, hw_storage_remove, (const char* key), {
    try {
        localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace web {

LocalStorageKeyValueStore::LocalStorageKeyValueStore(Notice notice) : notice_(std::move(notice)) {
    char* all = hw_storage_read_all();
    if (!all) return;
    // JSON.stringify of strings always parses; anything but a string is skipped all the same.
    const nlohmann::json items = nlohmann::json::parse(all, nullptr, false);
    std::free(all);
    if (!items.is_object()) return;
    for (const auto& [key, value] : items.items())
        if (value.is_string()) values_[key] = value.get<std::string>();
}

bool LocalStorageKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string LocalStorageKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

void LocalStorageKeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), std::string()).first;
    it->second = std::string(value);
    removed_.erase(it->first);
    if (dirty_) {
        WriteAll();
        return;
    }
    if (!hw_storage_set(it->first.c_str(), it->second.c_str())) Failed();
}

void LocalStorageKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    const std::string name = it->first;
    values_.erase(it);
    if (!hw_storage_remove(name.c_str())) {
        removed_.insert(name);
        Failed();
    }
}

void LocalStorageKeyValueStore::Save() {
    if (dirty_) WriteAll();
}

void LocalStorageKeyValueStore::WriteAll() {
    for (auto it = removed_.begin(); it != removed_.end();) {
        if (!hw_storage_remove(it->c_str())) {
            Failed();
            return;
        }
        it = removed_.erase(it);
    }
    for (const auto& [key, value] : values_) {
        if (!hw_storage_set(key.c_str(), value.c_str())) {
            Failed();
            return;
        }
    }
    dirty_ = false;
}

void LocalStorageKeyValueStore::Failed() {
    dirty_ = true;
    if (told_) return;
    told_ = true;
    if (notice_) notice_(kCannotSave);
}

}  // namespace web
