/*
 * Loads the texts of all languages, checks them against each other and serves them in the current
 * language. A load reads each language's table into a local array, requires every language to be
 * there, compares the tables pairwise and only then replaces the member tables, so a failure at
 * any step changes nothing. The language comes from the attached store or the locale, and a later
 * change is stored first and then announced to the listeners.
 */
#include "core/StringTable.h"

#include <algorithm>

#include "core/ContentFile.h"
#include "engine/storage/KeyValueStore.h"

namespace game {
namespace {

// The {0}, {1}, ... slots of a text, in order of appearance.
std::vector<std::string> Slots(const std::string& text) {
    std::vector<std::string> slots;
    // The search resumes just after each opening brace, not after the closing one, so "{a{0}"
    // still yields slot 0. A brace that is never closed ends the scan, and "{}" or "{name}" counts
    // as plain text.
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        const std::string inner = text.substr(open + 1, close - open - 1);
        if (!inner.empty() &&
            std::all_of(inner.begin(), inner.end(), [](char c) { return c >= '0' && c <= '9'; }))
            slots.push_back(inner);
    }
    // Sorting lets a translation put its slots in another order: "{1} of {0}" matches "{0}: {1}".
    // Repeats are kept, so using {0} twice in one language and once in the other is a mismatch.
    std::sort(slots.begin(), slots.end());
    return slots;
}

bool ReadTable(const engine::ordered_json& json, const std::string& where, StringTable::Table& out,
               std::string& error) {
    if (!json.is_object()) {
        error = where + ": expected an object of texts by key";
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (key.empty()) {
            error = where + ": a text has an empty key";
            return false;
        }
        if (!value.is_string() || value.get<std::string>().empty()) {
            error = where + "." + key + ": expected a non-empty string";
            return false;
        }
        out.emplace(key, value.get<std::string>());
    }
    return true;
}

// Each key of `a` in `b`, with the same slots.
bool Matches(const StringTable::Table& a, const StringTable::Table& b, const std::string& bName,
             std::string& error) {
    for (const auto& [key, text] : a) {
        const auto it = b.find(key);
        if (it == b.end()) {
            error = bName + "." + key + ": is missing (every text must be given in every language)";
            return false;
        }
        if (Slots(text) != Slots(it->second)) {
            error = bName + "." + key + ": has other {n} slots than its translation";
            return false;
        }
    }
    return true;
}

}  // namespace

bool StringTable::LoadFromFile(const std::filesystem::path& path, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return LoadFromJson(content.json, path.string(), error);
}

bool StringTable::LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error) {
    const std::string file(name);
    if (!json.is_object()) {
        error = file + ": expected an object at the top level, found " + json.type_name();
        return false;
    }
    std::array<Table, kLanguageCount> loaded;
    for (const auto& [code, table] : json.items()) {
        const std::optional<Language> language = LanguageFromCode(code);
        if (!language) {
            error = file + ": " + code + ": is not a language of the game (en, zh)";
            return false;
        }
        if (!ReadTable(table, file + ": " + code, loaded[static_cast<int>(*language)], error)) return false;
    }
    // A language left out of the JSON has only an empty table in `loaded`, so its presence is
    // checked on the JSON itself, which gives one clear message instead of a missing key.
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string code(ToString(static_cast<Language>(i)));
        if (!json.contains(code)) {
            error = file + ": " + code + ": is missing (every language needs its table)";
            return false;
        }
    }
    // Matches only looks for the keys of its first table in its second, so each pair is compared
    // both ways: en against zh finds texts missing in zh, and zh against en finds those missing in
    // en.
    for (int i = 0; i < kLanguageCount; ++i) {
        for (int j = 0; j < kLanguageCount; ++j)
            if (i != j && !Matches(loaded[i], loaded[j],
                                   file + ": " + std::string(ToString(static_cast<Language>(j))), error))
                return false;
    }
    tables_ = std::move(loaded);
    return true;
}

std::string StringTable::Get(Language language, std::string_view key) const {
    const Table& table = TableOf(language);
    const auto it = table.find(key);
    return it != table.end() ? it->second : std::string(key);
}

void StringTable::SetLanguage(Language language) {
    // Stored before the equality test below, so picking the language already shown still records
    // it as a choice, and the locale no longer decides at the next start.
    if (store_) {
        store_->SetString(languageSaveString, ToString(language));
        store_->Save();
    }
    if (language == language_) return;
    language_ = language;
    // A listener may come or go while the texts change; the ones present at the change hear it.
    const auto listeners = listeners_;
    for (const auto& [owner, onChange] : listeners) onChange();
}

void StringTable::UseStore(engine::KeyValueStore& store, std::string_view locale) {
    // Only the pointer is kept, so the store must outlive its use here. Listeners are not called
    // for the language set here.
    store_ = &store;
    const std::optional<Language> stored = LanguageFromCode(store.GetString(languageSaveString));
    language_ = stored ? *stored : LanguageFromLocale(locale);
}

void StringTable::Subscribe(const void* owner, std::function<void()> onChange) const {
    // Removing the old entry first keeps one listener per owner; the new one goes to the end of
    // the calling order.
    Unsubscribe(owner);
    listeners_.emplace_back(owner, std::move(onChange));
}

void StringTable::Unsubscribe(const void* owner) const {
    std::erase_if(listeners_, [owner](const auto& l) { return l.first == owner; });
}

}  // namespace game
