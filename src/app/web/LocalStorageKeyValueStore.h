#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace web {

// The browser's localStorage as the game's key-value store: the same keys and the same
// strings as the desktop's prefs.json ("_playerSave_SW", "_countrySave", ...), one item
// each. Everything is kept in memory too, so when the storage is disabled (private mode)
// or full the game plays on from memory; the player is told once that progress cannot be
// saved, and every later change or Save() tries to write everything again.
class LocalStorageKeyValueStore final : public engine::KeyValueStore {
public:
    // Called the first time a write fails, with the line to show the player.
    using Notice = std::function<void(const std::string&)>;
    static constexpr const char* kCannotSave =
        "Progress cannot be saved in this browser (storage is full or disabled); the game goes on.";

    explicit LocalStorageKeyValueStore(Notice notice);

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void Save() override;

    // False while something is kept in memory only.
    bool saved() const { return !dirty_; }

private:
    void WriteAll();
    void Failed();

    Notice notice_;
    std::map<std::string, std::string, std::less<>> values_;
    // Keys deleted here whose removal from the storage has not gone through yet.
    std::set<std::string, std::less<>> removed_;
    bool dirty_ = false;
    bool told_ = false;
};

}  // namespace web
