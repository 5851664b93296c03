#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/web/LocalStorageKeyValueStore.h"
#include "engine/Log.h"

// The store over a localStorage of the test's own (node has none): one origin's items, shared
// by every store made in the test as the tabs of one site share them, with a browser's quota.
namespace {
using web::LocalStorageKeyValueStore;

// JavaScript inside: clang-format would break it.
// clang-format off
EM_JS(void, FreshStorage, (int quota), {
    const items = new Map();
    const size = (k, v) => k.length + v.length;
    let used = 0;
    const storage = {
        getItem: (k) => (items.has(k) ? items.get(k) : null),
        setItem: (k, v) => {
            v = String(v);
            const now = used - (items.has(k) ? size(k, items.get(k)) : 0) + size(k, v);
            if (now > quota) throw new Error("QuotaExceededError");
            items.set(k, v);
            used = now;
        },
        // Damage from outside: no quota stops it.
        put: (k, v) => {
            used += size(k, v) - (items.has(k) ? size(k, items.get(k)) : 0);
            items.set(k, v);
        },
    };
    Object.defineProperty(globalThis, "localStorage", {value: storage, configurable: true, writable: true});
});
EM_JS(void, Put, (const char* key, const char* value), { localStorage.put(UTF8ToString(key), UTF8ToString(value)); });
EM_JS(char*, Item, (const char* key), {
    const v = localStorage.getItem(UTF8ToString(key));
    return allocateUTF8(v === null ? "<none>" : v);
});
// clang-format on

std::string ItemText(const char* key) {
    char* text = Item(key);
    std::string out(text);
    free(text);
    return out;
}

// Tab B was loaded before tab A won; B's next save finds A's and takes it instead of writing
// its older record back, says so once, and saves no more. A goes on saving.
TEST(LocalStorageTabs, AStaleTabNeverOverwritesTheOthersWins) {
    FreshStorage(5 << 20);
    std::vector<std::string> notices;
    LocalStorageKeyValueStore a([&](const std::string& text) { notices.push_back("A: " + text); });
    LocalStorageKeyValueStore b([&](const std::string& text) { notices.push_back("B: " + text); });
    a.SetString("_playerSave_SW", "mission 4");
    const std::string wonInA = ItemText(LocalStorageKeyValueStore::kItem);
    engine::LogCapture log;
    b.SetString("_playerSave_SW", "mission 2");
    EXPECT_EQ(ItemText(LocalStorageKeyValueStore::kItem), wonInA);
    EXPECT_EQ(b.GetString("_playerSave_SW"), "mission 4");
    b.SetString("_playerSave_SW", "mission 3");
    b.Save();
    EXPECT_EQ(ItemText(LocalStorageKeyValueStore::kItem), wonInA);
    EXPECT_EQ(notices,
              std::vector<std::string>{std::string("B: ") + LocalStorageKeyValueStore::kOpenElsewhere});
    ASSERT_EQ(log.lines().size(), 1u);
    a.SetString("_playerSave_SW", "mission 5");
    EXPECT_NE(ItemText(LocalStorageKeyValueStore::kItem).find("mission 5"), std::string::npos);
}

// An item damaged from outside to more than a load takes holds most of the quota: no copy of
// it fits beside it. The backup (or a new save) replaces it, so the game saves again.
TEST(LocalStorageTabs, AnItemTooLargeToKeepAsideIsReplaced) {
    for (bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with a backup" : "without one");
        FreshStorage(3 << 19);
        Put(LocalStorageKeyValueStore::kItem, std::string((1 << 20) + 100, 'x').c_str());
        if (withBackup) Put(LocalStorageKeyValueStore::kBackupItem, "{\n  \"k\": \"from the backup\"\n}\n");
        engine::LogCapture log;
        std::vector<std::string> notices;
        LocalStorageKeyValueStore store([&](const std::string& text) { notices.push_back(text); });
        EXPECT_EQ(store.GetString("k"), withBackup ? "from the backup" : "");
        const std::string item = ItemText(LocalStorageKeyValueStore::kItem);
        EXPECT_TRUE(item == (withBackup ? "{\n  \"k\": \"from the backup\"\n}\n" : "{}\n"))
            << item.substr(0, 40);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("could not keep a copy (no room), so it is replaced"),
                  std::string::npos)
            << log.lines()[0];
        store.SetString("k", "played on");
        EXPECT_FALSE(store.pending());
        EXPECT_TRUE(notices.empty());
    }
}

}  // namespace
