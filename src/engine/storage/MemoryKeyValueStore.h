#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace engine {

// Keeps everything in memory and forgets it with the object: for tests and for tools
// that must not touch the player's files.
class MemoryKeyValueStore : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void Save() override {}

    size_t size() const { return values_.size(); }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
