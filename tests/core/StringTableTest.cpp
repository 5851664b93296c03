/*
 * Loads the shipped strings file, and small JSON tables written in place, and checks what the
 * string table makes of them: exact texts, the script they are written in, refusals, the language
 * picked and the notices sent on a change. Tests that need real content start from Shipped(),
 * which builds a new table per call, so no language choice or listener leaks between them. Where a
 * choice has to outlive its table, two tables share one key-value store. Letters(), HasLatin() and
 * HasWide() judge a text by its UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StringTable.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "support/TestContent.h"

namespace {
using game::Language;
using game::StringTable;

// A load failure is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller then goes on with whatever the table holds and may fail a second time.
StringTable Shipped() {
    StringTable table;
    std::string error;
    EXPECT_TRUE(table.LoadFromFile(testing_support::ContentPath("strings.json"), error)) << error;
    return table;
}

// The letters a player reads: markup and number slots taken out.
std::string Letters(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Zero marks a character that opens nothing. An opener without its closer is kept as
        // ordinary text, so a stray "<" does not swallow the rest of the string.
        const char open = text[i] == '<' ? '>' : text[i] == '{' ? '}' : 0;
        const size_t close = open ? text.find(open, i) : std::string::npos;
        if (close != std::string::npos) {
            // Landing on the closer lets the loop's own increment step past it:
            // "<color=red>MAX.</color>" leaves "MAX." and "{0} left" leaves " left".
            i = close;
            continue;
        }
        out += text[i];
    }
    return out;
}

bool HasLatin(const std::string& s) {
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

// The cast matters where char is signed, because bytes from 0x80 up would compare as negative. The
// first byte of 甲 is 0xE7 and counts; é starts with 0xC3 and does not. Three-byte punctuation such
// as a curly quote counts as wide too.
bool HasWide(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0xE0) return true;  // lead byte of a 3- or 4-byte character
    return false;
}

TEST(StringTable, TheFixedTextsStandExactlyInTheirOwnLanguage) {
    const StringTable table = Shipped();
    struct Fixed {
        Language language;
        const char* key;
        const char* text;
    };
    const Fixed fixed[] = {
        {Language::Chinese, "result.win", "占领领土！"},
        {Language::Chinese, "result.next", "下一关"},
        {Language::Chinese, "result.lose", "领土丢失！"},
        {Language::Chinese, "result.retry", "看广告重试"},
        {Language::English, "hud.hold", "HOLD & DRAG"},
        {Language::English, "hud.merge", "MOVE TO MERGE"},
        {Language::English, "territory.control", "You control <color=yellow>{0}%</color> of the territory!"},
        {Language::English, "figure.level", "LVL. "},
        {Language::English, "figure.max", "<color=red>MAX.</color>"},
        {Language::English, "promo.version", "ver."},
    };
    for (const Fixed& f : fixed) {
        EXPECT_EQ(table.Get(f.language, f.key), f.text) << f.key;
        // And translated in the other table, not copied over.
        const Language other = f.language == Language::English ? Language::Chinese : Language::English;
        // Get returns the key itself for an unknown entry, which would also differ from the text
        // here; that both tables hold the same keys is enforced at load, as the refusal cases
        // below show.
        EXPECT_NE(table.Get(other, f.key), f.text) << f.key;
    }
}

TEST(StringTable, EachTableSpeaksOnlyItsLanguage) {
    const StringTable table = Shipped();
    // A language's own name is written in that language in both tables, so that a player
    // finds theirs whichever is shown.
    for (const auto& [key, text] : table.TableOf(Language::English)) {
        // English texts are checked with their markup in place, since tags and slots are plain
        // ASCII and cannot look wide.
        if (key != "language.zh") {
            EXPECT_FALSE(HasWide(text)) << key << ": " << text;
        }
    }
    for (const auto& [key, text] : table.TableOf(Language::Chinese)) {
        if (key != "language.en") {
            // The markup has to go first here: the Latin letters of a tag such as "<color=yellow>"
            // would otherwise fail a text that is wholly Chinese.
            EXPECT_FALSE(HasLatin(Letters(text))) << key << ": " << text;
        }
    }
    EXPECT_EQ(table.Get(Language::Chinese, "language.en"), table.Get(Language::English, "language.en"));
    EXPECT_EQ(table.Get(Language::English, "language.zh"), table.Get(Language::Chinese, "language.zh"));
}

// Both languages must be present, hold the same keys with non-empty strings, and agree on their
// number slots. "{0} left" against "剩余" is refused because the Chinese text has no slot for the
// number.
TEST(StringTable, ATableThatWouldShowAKeyOrLoseANumberIsRefused) {
    struct Case {
        const char* json;
        const char* said;
    };
    const Case cases[] = {
        {R"([])", "expected an object at the top level"},
        {R"({"en": {"a": "A"}})", "zh: is missing"},
        {R"({"en": {"a": "A"}, "zh": {"a": "甲"}, "fr": {"a": "A"}})", "fr: is not a language"},
        {R"({"en": {"a": "A", "b": "B"}, "zh": {"a": "甲"}})", "zh.b: is missing"},
        {R"({"en": {"a": "A"}, "zh": {"a": "甲", "b": "乙"}})", "en.b: is missing"},
        {R"({"en": {"a": "{0} left"}, "zh": {"a": "剩余"}})", "zh.a: has other {n} slots"},
        {R"({"en": {"a": ""}, "zh": {"a": "甲"}})", "en.a: expected a non-empty string"},
        {R"({"en": {"a": 1}, "zh": {"a": "甲"}})", "en.a: expected a non-empty string"},
        {R"({"en": [], "zh": {}})", "en: expected an object"},
    };
    for (const Case& c : cases) {
        // A new table per case, so the emptiness check at the end of the loop speaks for this load
        // alone.
        StringTable table;
        std::string error;
        EXPECT_FALSE(table.LoadFromJson(engine::ordered_json::parse(c.json), "strings.json", error))
            << c.json;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.json << " said " << error;
        // Searching backwards from position 0 can match only at the start, so this asserts that
        // the message opens with the file name.
        EXPECT_EQ(error.rfind("strings.json: ", 0), 0u) << error;
        EXPECT_TRUE(table.TableOf(Language::English).empty());
    }
    StringTable table;
    std::string error;
    // Neither the order of the languages in the file nor the place of a slot within its text
    // matters: zh comes first here, and its slot stands before a different word.
    EXPECT_TRUE(
        table.LoadFromJson(engine::ordered_json::parse(R"({"zh": {"a": "{0} 个"}, "en": {"a": "{0} left"}})"),
                           "strings.json", error))
        << error;
    // Get without a language uses the current one, which is English on a table where none has been
    // chosen. An unknown key comes back as itself.
    EXPECT_EQ(table.Get("a"), "{0} left");
    EXPECT_EQ(table.Get("nothing.here"), "nothing.here");
}

TEST(StringTable, TheLocaleChoosesUntilThePlayerHasChosen) {
    struct Case {
        const char* locale;
        Language expected;
    };
    const Case locales[] = {
        {"zh_CN.UTF-8", Language::Chinese},
        {"zh-Hans-CN", Language::Chinese},
        {"zh", Language::Chinese},
        {"ZH_tw", Language::Chinese},
        {"en_US.UTF-8", Language::English},
        {"C.UTF-8", Language::English},
        {"", Language::English},
        {"zu_ZA", Language::English},
        {"zhx", Language::English},
    };
    // The language part must be exactly "zh" in either case, followed by the end, "_" or "-". That
    // is why "zhx" and "zu_ZA" fall to English, as does an empty locale.
    for (const Case& c : locales) {
        engine::MemoryKeyValueStore store;
        StringTable table = Shipped();
        table.UseStore(store, c.locale);
        EXPECT_EQ(table.CurrentLanguage(), c.expected) << c.locale;
        EXPECT_FALSE(store.HasKey(table.languageSaveString)) << "a locale is no choice of the player's";
    }

    engine::MemoryKeyValueStore store;
    StringTable table = Shipped();
    table.UseStore(store, "en_US.UTF-8");
    table.SetLanguage(Language::Chinese);
    EXPECT_EQ(store.GetString("_language"), "zh");
    EXPECT_EQ(store.size(), 1u);
    // A second table over the same store stands in for the next run: the saved "zh" wins over an
    // English locale.
    StringTable next = Shipped();
    next.UseStore(store, "en_US.UTF-8");
    EXPECT_EQ(next.CurrentLanguage(), Language::Chinese);
    // A value no build of the game wrote leaves the locale to decide.
    store.SetString("_language", "tlh");
    next.UseStore(store, "zh_CN");
    EXPECT_EQ(next.CurrentLanguage(), Language::Chinese);
    // The table is still on Chinese from the call before, so this call shows that UseStore decides
    // afresh instead of keeping the language it had.
    next.UseStore(store, "en_GB");
    EXPECT_EQ(next.CurrentLanguage(), Language::English);
}

// Listeners are keyed by the address given to Subscribe; the counters' own addresses serve as
// keys. Two real changes at 10 apiece give 20, where a kept first listener would make it 22 and a
// notice for the repeated Chinese would make it 30. The second counter stops at 1 because it
// leaves before the switch back to English.
TEST(StringTable, AChangeReachesEveryListenerOnceAndOnlyThoseStillListening) {
    StringTable table = Shipped();
    int first = 0, second = 0;
    table.Subscribe(&first, [&] { ++first; });
    table.Subscribe(&second, [&] { ++second; });
    table.Subscribe(&first, [&] { first += 10; });  // replaces the earlier one
    table.SetLanguage(Language::Chinese);
    table.SetLanguage(Language::Chinese);  // no change, nothing to tell
    table.Unsubscribe(&second);
    table.SetLanguage(Language::English);
    EXPECT_EQ(first, 20);
    EXPECT_EQ(second, 1);
}

}  // namespace
