#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Language.h"
#include "engine/json/JsonRecord.h"

namespace engine {
class KeyValueStore;
}

namespace game {

// Every text a player reads, by key, in each language the game speaks (content/strings.json),
// and the language the player reads now. Texts on the canvas follow a change of language at
// once: LocalizedText and the controllers that compose texts listen here.
//
// The choice is kept under a key of its own beside the two saved records, so that those
// stay as they always were; without a stored choice the system's locale decides.
class StringTable {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    std::string languageSaveString = "_language";

    // Both tables must hold the same keys, each with a non-empty text that has the same
    // {0}-style slots as its translation: a text missing in one language would show as its
    // key, and a lost slot would drop a number. Anything else fails the whole load with a
    // message naming the file and the place, and leaves the table as it was.
    bool LoadFromFile(const std::filesystem::path& path, std::string& error);
    bool LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error);

    // The text in the language shown now; the key itself when the table has none (so a
    // forgotten entry is plain to see, and never a crash).
    std::string Get(std::string_view key) const { return Get(language_, key); }
    std::string Get(Language language, std::string_view key) const;
    const Table& TableOf(Language language) const { return tables_[static_cast<int>(language)]; }

    Language CurrentLanguage() const { return language_; }
    // Switches every listening text at once; with a store attached the choice is kept there.
    void SetLanguage(Language language);

    // Takes the stored choice, or the locale's language when none is stored (or it names a
    // language the game does not speak), and keeps later choices in `store`.
    void UseStore(engine::KeyValueStore& store, std::string_view locale);

    // A listener per owner: subscribing again replaces the owner's earlier one.
    void Subscribe(const void* owner, std::function<void()> onChange) const;
    void Unsubscribe(const void* owner) const;

private:
    std::array<Table, kLanguageCount> tables_;
    Language language_ = Language::English;
    engine::KeyValueStore* store_ = nullptr;
    mutable std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

}  // namespace game
