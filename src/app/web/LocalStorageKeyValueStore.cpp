#include "app/web/LocalStorageKeyValueStore.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/json/JsonRecord.h"

// Every access to localStorage can throw: reading it at all in some private modes, writing
// when the quota is used up. Each call catches and answers "nothing" or "no".
// JavaScript inside: clang-format would break it.
// clang-format off
EM_JS(char*, hw_storage_get, (const char* key), {
    try {
        const value = localStorage.getItem(UTF8ToString(key));
        return value === null ? 0 : allocateUTF8(value);
    } catch (e) {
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
// A fresh "<item>.corrupt-<UTC time>" name, with "-2", "-3", ... when taken.
EM_JS(char*, hw_storage_aside_name, (const char* item), {
    const base = UTF8ToString(item) + ".corrupt-" + new Date().toISOString().replace(/[:.]/g, "-");
    let name = base;
    try {
        for (let n = 2; localStorage.getItem(name) !== null && n < 1000; ++n) name = base + "-" + n;
    } catch (e) {
    }
    return allocateUTF8(name);
});
// clang-format on

namespace web {

namespace {
std::optional<std::string> Get(const char* item) {
    char* text = hw_storage_get(item);
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}
}  // namespace

LocalStorageKeyValueStore::LocalStorageKeyValueStore(Notice notice) : notice_(std::move(notice)) {
    Load();
}

bool LocalStorageKeyValueStore::KeepAside(const std::string& item, const std::string& text,
                                          std::string& where) {
    char* name = hw_storage_aside_name(item.c_str());
    where = name;
    std::free(name);
    return hw_storage_set(where.c_str(), text.c_str()) != 0;
}

void LocalStorageKeyValueStore::Load() {
    const std::optional<std::string> main = Get(kItem);
    Remember(main);
    const std::optional<std::string> backupText = Get(kBackupItem);
    Parsed backup;
    if (backupText) backup = Parse(*backupText);
    if (backup.ok) this->backup() = backup.values;

    std::string line;
    if (main) {
        Parsed parsed = Parse(*main);
        if (parsed.ok) {
            values() = std::move(parsed.values);
            if (parsed.skippedKeys.empty()) return;
            // The next write drops the entries that are not strings: their bytes go aside first,
            // and the save before this one may still hold them as they should be.
            std::string where;
            const bool kept = KeepAside(kItem, *main, where);
            int rescued = 0;
            for (const std::string& key : parsed.skippedKeys) {
                auto old = this->backup().find(key);
                if (old == this->backup().end()) continue;
                values().insert_or_assign(key, old->second);
                ++rescued;
            }
            engine::Log::Info(
                std::string("prefs: localStorage ") + kItem + " has values that are not strings; skipped " +
                std::to_string(parsed.skippedKeys.size()) + ", took " + std::to_string(rescued) +
                " from the backup" + (kept ? " and kept a copy as " + where : ""));
            if (!kept) {
                keepOffStorage_ = true;
                return;
            }
            HoldBackup();
            Commit();
            return;
        }
        std::string where;
        if (KeepAside(kItem, *main, where)) {
            line = std::string("prefs: localStorage ") + kItem + " " + parsed.why + "; kept it as " + where;
        } else {
            // Most often the item is the very thing that fills the quota: keeping it would
            // leave no room for any save, on every visit, until the site's data is cleared
            // (the good backup with it).
            line = std::string("prefs: localStorage ") + kItem + " " + parsed.why +
                   "; could not keep a copy (no room), so it is replaced";
            if (!backupText) {
                engine::Log::Info(line + " by a new save");
                Commit();
                return;
            }
        }
    }
    if (!backupText) {
        if (!line.empty()) engine::Log::Info(line + "; started empty");
        return;
    }
    if (!backup.ok) {
        std::string where;
        const bool kept = KeepAside(kBackupItem, *backupText, where);
        engine::Log::Info((line.empty() ? std::string("prefs:") : line + ";") + " the backup " + kBackupItem +
                          " " + backup.why + (kept ? ", kept it as " + where : "") + "; started empty");
        return;
    }
    engine::Log::Info((line.empty() ? std::string("prefs: localStorage ") + kItem + " is missing" : line) +
                      "; loaded the backup");
    values() = backup.values;
    // Put the item back, so the next start does not recover all over again.
    HoldBackup();
    Commit();
}

bool LocalStorageKeyValueStore::Overtook() {
    if (overtaken()) return true;
    const std::optional<std::string> stored = Get(kItem);
    if (Unchanged(stored)) return false;
    Parsed parsed = Parse(*stored);
    if (!parsed.ok) return false;
    Overtaken(std::move(parsed.values), std::string("localStorage ") + kItem);
    if (notice_) notice_(kOpenElsewhere);
    return true;
}

void LocalStorageKeyValueStore::HandOver() {
    if (handedOver_) return;
    Save();
    handedOver_ = true;
    engine::Log::Info(std::string("prefs: localStorage ") + kItem +
                      " handed over to another tab; this one saves no more");
    if (notice_) notice_(kHandedOver);
}

bool LocalStorageKeyValueStore::WriteAll(const Values& values, bool keepBackup) {
    if (handedOver_) return false;
    if (keepOffStorage_) return Failed();
    if (Overtook()) return false;
    const std::string text = Serialize(values);
    if (text.size() > engine::JsonRecord::kMaxBytes) {
        // A save the loader would refuse is worse than the last one it accepts.
        engine::Log::Info("prefs: not saving: it would take " + std::to_string(text.size()) +
                          " bytes, more than a load accepts; the change is kept in memory");
        return Failed();
    }
    if (!keepBackup) {
        // The save being replaced becomes the backup, when it is a good one.
        if (std::optional<std::string> current = Get(kItem);
            current && Parse(*current).ok && *current != text)
            hw_storage_set(kBackupItem, current->c_str());
    }
    if (!hw_storage_set(kItem, text.c_str())) return Failed();
    Remember(text);
    return true;
}

bool LocalStorageKeyValueStore::Failed() {
    if (!told_) {
        told_ = true;
        if (notice_) notice_(kCannotSave);
    }
    return false;
}

}  // namespace web
