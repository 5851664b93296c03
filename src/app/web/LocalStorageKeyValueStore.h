#pragma once

#include <functional>
#include <string>

#include "engine/storage/BufferedKeyValueStore.h"
#include "engine/storage/PrefsText.h"

namespace web {

// The browser's localStorage as the game's key-value store. The whole store is one item,
// "hexwest/prefs.json", whose text is exactly what the desktop's prefs.json holds (the
// same JSON object of the same keys and strings, "_playerSave_SW", "_countrySave"): one
// setItem is one write, so a batch lands whole or not at all. The previous complete save is
// kept as "hexwest/prefs.json.bak", and the rescue on loading is the desktop file's: an item
// that is not a JSON object of strings is kept aside as "hexwest/prefs.json.corrupt-<time>"
// and the backup is loaded in its place.
//
// Everything is kept in memory too, so when the storage is disabled (private mode) or full
// the game plays on from memory; the player is told once that progress cannot be saved, and
// every later change or Save() tries again. When even the copy kept aside does not fit (an
// item so large it holds the quota), the backup or a new save replaces the damaged item, and
// the log says so. Another tab that saved since this one read the item wins: this tab takes
// its values, says so and saves no more (see BufferedKeyValueStore::Overtaken).
class LocalStorageKeyValueStore final : public engine::BufferedKeyValueStore {
public:
    // Called the first time a write fails, with the line to show the player.
    using Notice = std::function<void(const std::string&)>;
    static constexpr const char* kItem = "hexwest/prefs.json";
    static constexpr const char* kBackupItem = "hexwest/prefs.json.bak";
    // Before the game is up; after, the string table's "notice.cannotSave" in the player's
    // language.
    static constexpr const char* kCannotSave =
        "Progress cannot be saved in this browser (storage is full or disabled); the game goes on.";
    static constexpr const char* kOpenElsewhere =
        "Hex West was saved in another tab: this one stopped saving, so nothing won there is lost. "
        "Reload this page to play on from there.";

    static constexpr const char* kHandedOver =
        "Hex West is now played in another tab: this one saved its progress there and saves no more.";

    explicit LocalStorageKeyValueStore(Notice notice);

    // Another tab takes the game over: what is pending is saved now, for that tab to read, and
    // nothing after it.
    void HandOver();

    // The item's text is the desktop file's, byte for byte.
    static std::string Serialize(const Values& values) { return engine::PrefsText::Write(values); }
    using Parsed = engine::PrefsText::Parsed;
    static Parsed Parse(const std::string& text) { return engine::PrefsText::Parse(text); }

private:
    void Load();
    // Keeps `text` under a new "<item>.corrupt-<time>" item; false when it could not.
    bool KeepAside(const std::string& item, const std::string& text, std::string& where);
    bool WriteAll(const Values& values, bool keepBackup) override;
    // True when another tab saved since this one read or wrote the item: its values are
    // taken and the player told, once.
    bool Overtook();
    // Always false: tells the player once, the first time.
    bool Failed();

    Notice notice_;
    // A broken item could not be kept aside: writing over it would lose the only copy.
    bool keepOffStorage_ = false;
    bool handedOver_ = false;
    bool told_ = false;
};

}  // namespace web
