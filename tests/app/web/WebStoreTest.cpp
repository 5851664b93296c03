/*
 * Checks the browser store's text format and the link filter as plain function calls, with no page
 * or localStorage involved. The first test writes the same values through the desktop store to a
 * real file, compares that file with Serialize, then feeds the text back through Parse. The second
 * gives Parse hand-written texts and checks what it accepts, skips and refuses. The last runs a
 * table of addresses through Allowed. No test depends on another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/web/LocalStorageKeyValueStore.h"
#include "app/web/WebServices.h"
#include "engine/storage/FileKeyValueStore.h"
#include "support/TestFiles.h"

// The browser build's pure parts, run as wasm under node (the page itself is tested in
// headless Chromium by tests/web).
namespace {
using web::LocalStorageKeyValueStore;

using testing_support::ReadFile;

// The item's text must be the desktop file's, byte for byte, so a save moves between the
// two by copy and paste and both read it the same way.
TEST(LocalStorageText, IsTheDesktopFileByteForByte) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexwest-web-store-test";
    // Clears what an interrupted earlier run may have left, since the directory name is fixed and
    // an old prefs file would mix into the comparison.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<LocalStorageKeyValueStore::Values> cases = {
        {},
        {{"_playerSave_SW", R"({"playerCoins":0,"playerCurrentMission":1})"}},
        {{"_countrySave", R"({"states":[{"stateType":13,"grouping":1}]})"},
         {"_playerSave_SW", "x"},
         {"a \"quoted\"\nkey", "tab\there, ünïcödé, 占领领土！"}},
    };
    int n = 0;
    for (const auto& values : cases) {
        const std::filesystem::path file = dir / ("prefs-" + std::to_string(n++) + ".json");
        {
            // The inner scope destroys the batch first and then the store, so both are gone before
            // the file is read below.
            engine::FileKeyValueStore desktop(file);
            engine::KeyValueStore::Batch batch(desktop);
            for (const auto& [key, value] : values) desktop.SetString(key, value);
            // An empty store writes nothing; give it one change to write.
            if (values.empty()) {
                desktop.SetString("k", "v");
                desktop.DeleteKey("k");
            }
        }
        const std::string text = LocalStorageKeyValueStore::Serialize(values);
        // n has already moved on, so n - 1 names the case just written.
        EXPECT_EQ(text, ReadFile(file)) << "case " << n - 1;
        const LocalStorageKeyValueStore::Parsed back = LocalStorageKeyValueStore::Parse(text);
        EXPECT_TRUE(back.ok);
        EXPECT_EQ(back.values, values);
    }
    std::filesystem::remove_all(dir);
}

TEST(LocalStorageText, ParsingRefusesWhatTheDesktopRefusesAndSkipsNonStrings) {
    struct Case {
        std::string text;
        bool ok;
        size_t values, skipped;
    };
    // In the second case "a" and "d" are strings while 2 and null are not: two values, two skipped
    // keys, and the text is still accepted. The last case is well-formed, 1048576 letters plus 9
    // characters around them, so only its size can get it refused.
    const std::vector<Case> cases = {
        {"{}", true, 0, 0},
        {R"({"a": "1", "b": 2, "c": null, "d": "x"})", true, 2, 2},
        {"[1, 2]", false, 0, 0},
        {R"({"a": "1")", false, 0, 0},
        {"", false, 0, 0},
        {"\"just a string\"", false, 0, 0},
        {std::string(R"({"a": ")") + std::string(1 << 20, 'x') + "\"}", false, 0,
         0},  // over the 1 MiB a load takes
    };
    for (const Case& c : cases) {
        const auto parsed = LocalStorageKeyValueStore::Parse(c.text);
        // Cutting to 40 characters keeps the megabyte case out of a failure message.
        EXPECT_EQ(parsed.ok, c.ok) << c.text.substr(0, 40);
        EXPECT_EQ(parsed.values.size(), c.values) << c.text.substr(0, 40);
        EXPECT_EQ(parsed.skippedKeys.size(), c.skipped) << c.text.substr(0, 40);
        if (!c.ok) EXPECT_FALSE(parsed.why.empty()) << c.text.substr(0, 40);
    }
}

TEST(WebUrlOpener, OnlyWebAddressesLeaveThePage) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://hexwest.example/privacy", true},
        {"http://example.org/", true},
        {"market://details?id=brindle.mini.games", true},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>hi</b>", false},
        {"JAVASCRIPT:alert(1)", false},
        {"https://", false},
        {"", false},
        {"https://example.org/\nSet-Cookie: x", false},
        {"file:///etc/passwd", false},
        {"  https://example.org/", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(web::WebUrlOpener::Allowed(url), allowed) << url;
}

}  // namespace
