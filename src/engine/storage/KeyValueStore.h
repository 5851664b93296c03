#pragma once

#include <string>
#include <string_view>

namespace engine {

// The player's small settings and progress markers, kept by key (volume, last world seed,
// tutorial seen, ...). Values are strings of arbitrary bytes; callers format numbers
// themselves so the stored text means the same on every build. Not thread-safe: owned
// and used by the main thread.
class KeyValueStore {
public:
    virtual ~KeyValueStore();

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Pushes anything not yet on disk; stores that write on every change make it cheap.
    virtual void Save() = 0;
};

}  // namespace engine
