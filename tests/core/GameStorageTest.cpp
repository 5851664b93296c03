/*
 * Checks how tuning text becomes a GameStorage: ContentFile turns text into JSON or an error with
 * a position, LoadFromJson fits that JSON to the records, and RecordFit tells which differences
 * count as a misfit. Most refusals start from the shipped tuning with one change, so the test
 * depends on that file being valid itself. Error texts are compared along with the result, because
 * they must lead a designer to the faulty key. A refused load must also leave the storage at its
 * defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/ContentFile.h"
#include "core/GameStorage.h"
#include "core/RecordFit.h"
#include "support/TestContent.h"

namespace {
using game::BaseType;
using game::ContentFile;
using game::GameStorage;

std::filesystem::path RepoFile(const char* relative) {
    return testing_support::RepoRoot() / relative;
}

// Parsing and loading report through the same error string, and both get the name that messages
// begin with. Text that fails to parse returns early, before the storage is touched.
bool Load(GameStorage& storage, const std::string& text, std::string& error) {
    ContentFile::Result content = ContentFile::Parse(text, "tuning.json");
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return storage.LoadFromJson(content.json, "tuning.json", error);
}

// The shipped tuning with one change made to it, as text.
std::string ShippedWith(const std::function<void(engine::ordered_json&)>& change) {
    // The file is read again on each call and changed only in memory, so cases cannot affect one
    // another. ASSERT_TRUE cannot be used in a function that returns a value, so a failed read is
    // recorded and the change still runs.
    ContentFile::Result shipped = ContentFile::Read(RepoFile("content/tuning.json"));
    EXPECT_TRUE(shipped.ok) << shipped.error;
    change(shipped.json);
    return shipped.json.dump(2);
}

TEST(GameStorage, NewStorageHoldsTheDefaultsAndNoBaseSettings) {
    GameStorage storage;
    const auto& base = storage.GameBaseParameters();
    EXPECT_EQ(base.FillDuration(), 2.0f);
    EXPECT_EQ(base.TimeToInteractUI(), 0.3f);
    EXPECT_EQ(base.ReRateUsDelta(), 259200);
    EXPECT_EQ(base.PlayerLevelToRateUs(), 1);
    EXPECT_EQ(base.FormatingMoneyString(), "$#,0");
    const auto& balance = storage.BalanceParameters();
    EXPECT_EQ(balance.StrengtheninWithLevelEnemyUnits(), 5);
    EXPECT_EQ(balance.EnemyBaseParams().CountEnenmySpawn(), 2);
    EXPECT_EQ(balance.EnemyBaseParams().MultiplierDifficulties(), 2.0f);
    EXPECT_EQ(balance.EnemyBaseParams().MinSpawnPause(), 1.0f);
    EXPECT_TRUE(balance.baseSettings.empty());
    // A type without an entry gives null rather than a default record, so callers must check
    // before using the result.
    EXPECT_EQ(balance.GetBaseSettings(BaseType::UnionBase), nullptr);
    EXPECT_EQ(balance.GetBaseSettings(BaseType::EnemyBase), nullptr);
}

// A duplicate is accepted, not refused, and the entries are not merged: base type 1 gets both its
// health of 70 and its rate of 0.75 from the first entry, and the 90 and 0.5 of the second are
// passed over. Base type 0 is found although it comes last.
TEST(GameStorage, TheFirstOfTwoEntriesOfOneBaseTypeWins) {
    GameStorage storage;
    std::string error;
    ASSERT_TRUE(Load(storage, ShippedWith([](engine::ordered_json& j) {
                         j["balanceParameters"]["baseSettings"] = engine::ordered_json::parse(R"([
        {"baseType":1,"baseHealh":70,"rateOfFire":0.75,"damageFromShoot":10,"unitDamage":1},
        {"baseType":1,"baseHealh":90,"rateOfFire":0.5,"damageFromShoot":10,"unitDamage":1},
        {"baseType":0,"baseHealh":50,"rateOfFire":0.5,"damageFromShoot":10,"unitDamage":1}])");
                     }),
                     error))
        << error;
    const auto* enemy = storage.BalanceParameters().GetBaseSettings(BaseType::EnemyBase);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->BaseHealth(), 70);
    EXPECT_EQ(enemy->RateOfFire(), 0.75f);
    EXPECT_EQ(storage.BalanceParameters().GetBaseSettings(BaseType::UnionBase)->BaseHealth(), 50);
}

// Only presence and positive values are asked for, so the shipped numbers can be retuned without
// editing this test.
TEST(GameStorage, ShippedTuningLoadsWithSettingsForBothBases) {
    GameStorage storage;
    std::string error;
    ASSERT_TRUE(storage.LoadFromFile(RepoFile("content/tuning.json"), error)) << error;
    for (BaseType type : {BaseType::UnionBase, BaseType::EnemyBase}) {
        const auto* settings = storage.BalanceParameters().GetBaseSettings(type);
        ASSERT_NE(settings, nullptr) << game::ToString(type);
        EXPECT_GT(settings->BaseHealth(), 0);
        EXPECT_GT(settings->RateOfFire(), 0.0f);
    }
}

// Tuning a level cannot end with, or that would pass as a default nobody chose, is refused
// at load with the file and the key's place.
TEST(GameStorage, MissingKeysUnknownNamesAndNumbersOutOfRangeAreRefused) {
    using J = engine::ordered_json;
    struct Case {
        std::function<void(J&)> change;
        const char* error;
    };
    // Values are printed as the field's type holds them: an integer 1 written to
    // maxSpawnUnitsDuration is reported as 1.0, while baseHealh reports a plain 0. Turning entry 1
    // into base type 0 leaves two entries for UnionBase and none for EnemyBase, which is why the
    // duplicate shows up as a missing base.
    const Case cases[] = {
        {[](J& j) { j.erase("gameBaseParameters"); }, "tuning.json: gameBaseParameters: is missing"},
        {[](J& j) { j["balanceParameters"]["enenmyBaseParams"].erase("countEnenmySpawn"); },
         "tuning.json: balanceParameters.enenmyBaseParams.countEnenmySpawn: is missing"},
        {[](J& j) { j["balanceParameters"].erase("baseSettings"); },
         "tuning.json: balanceParameters.baseSettings: is missing"},
        {[](J& j) { j["balanceParameters"]["baseSettings"][1].erase("rateOfFire"); },
         "tuning.json: balanceParameters.baseSettings[1].rateOfFire: is missing"},
        {[](J& j) { j["balanceParameters"]["baseSettings"] = J::array(); },
         "tuning.json: balanceParameters.baseSettings: no entry for UnionBase"},
        {[](J& j) { j["balanceParameters"]["baseSettings"][1]["baseType"] = 0; },
         "tuning.json: balanceParameters.baseSettings: no entry for EnemyBase"},
        {[](J& j) { j["balanceParameters"]["baseSettings"][0]["baseType"] = 7; },
         "tuning.json: balanceParameters.baseSettings[0].baseType: 7 is not one of UnionBase, EnemyBase"},
        {[](J& j) { j["balanceParameters"]["baseSettings"][0]["baseHealh"] = 0; },
         "tuning.json: balanceParameters.baseSettings[0].baseHealh: 0 is not between 1 and 1000000"},
        {[](J& j) { j["balanceParameters"]["baseSettings"][0]["rateOfFire"] = -1; },
         "tuning.json: balanceParameters.baseSettings[0].rateOfFire: -1.0 is not between"},
        {[](J& j) { j["balanceParameters"]["enenmyBaseParams"]["countEnenmySpawn"] = -2; },
         "tuning.json: balanceParameters.enenmyBaseParams.countEnenmySpawn: -2 is not between 1 and 100"},
        {[](J& j) { j["balanceParameters"]["enenmyBaseParams"]["maxSpawnUnitsDuration"] = 1; },
         "tuning.json: balanceParameters.enenmyBaseParams.maxSpawnUnitsDuration: 1.0 is not between"},
        {[](J& j) { j["balanceParameters"]["enenmyBaseParams"]["minSpawnPause"] = -1; },
         "tuning.json: balanceParameters.enenmyBaseParams.minSpawnPause: -1.0 is not between 0.0"},
        {[](J& j) {
             // The other two fields hold accepted values, so the message can only be about the
             // scale. The next case turns this round: a scale of 1 passes and stateType 15 is
             // refused.
             j["balanceParameters"]["stateBalance"] =
                 J::parse(R"([{"stateType": 3, "spawnPauseScale": 0, "difficultyOffset": 0}])");
         },
         "tuning.json: balanceParameters.stateBalance[0].spawnPauseScale: 0.0 is not between"},
        {[](J& j) {
             j["balanceParameters"]["stateBalance"] =
                 J::parse(R"([{"stateType": 15, "spawnPauseScale": 1, "difficultyOffset": 0}])");
         },
         "tuning.json: balanceParameters.stateBalance[0].stateType: 15 is not one of"},
        {[](J& j) { j["balanceParameters"]["difficultyCurve"]["lossesCounted"] = -1; },
         "tuning.json: balanceParameters.difficultyCurve.lossesCounted: -1 is not between 0 and 1000"},
        {[](J& j) { j["balanceParameters"]["strengtheninWithLevelEnemyUnits"] = 2000000000; },
         "tuning.json: balanceParameters.strengtheninWithLevelEnemyUnits: 2000000000 is not between 0 and "
         "1000"},
    };
    for (const Case& c : cases) {
        GameStorage storage;
        std::string error;
        const std::string text = ShippedWith(c.change);
        EXPECT_FALSE(Load(storage, text, error)) << text;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. It lets the cases above leave out the end of a message, such as the bounds of a
        // range.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
        EXPECT_TRUE(storage.BalanceParameters().baseSettings.empty()) << "a refused file changes nothing";
    }
}

// A designer's mistake must stop the load with a message that finds it.
TEST(GameStorage, ContentThatDoesNotFitIsRefusedWithThePlaceNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\n  \"gameBaseParameters\": {\n    \"coinReward\": 80,\n  }\n}",
         "tuning.json:4:3: not valid JSON ("},
        {"[1, 2]", "tuning.json: expected an object at the top level, found array"},
        {R"({"balanceParameters":{"baseSettings":[{"baseType":0,"baseHealth":100}]}})",
         "tuning.json: balanceParameters.baseSettings[0].baseHealth: is not a field of this record"},
        {R"({"gameBaseParameters":{"coinReward":"lots"}})",
         "tuning.json: gameBaseParameters.coinReward: holds \"lots\", which does not fit (read as 55)"},
        {R"({"gameBaseParameters":{"coinReward":2.5}})",
         "tuning.json: gameBaseParameters.coinReward: holds 2.5, which does not fit (read as 55)"},
        {R"({"balanceParameters":{"enenmyBaseParams":[]}})",
         "tuning.json: balanceParameters.enenmyBaseParams: holds [], which does not fit"},
    };
    for (const Case& c : cases) {
        GameStorage storage;
        std::string error;
        EXPECT_FALSE(Load(storage, c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
        // 55 is the default of a new storage.
        EXPECT_EQ(storage.GameBaseParameters().CoinReward(), 55) << "a refused file changes nothing";
    }
}

TEST(GameStorage, DecimalsThatAFloatRoundsAreNotMistakenForErrors) {
    GameStorage storage;
    std::string error;
    EXPECT_TRUE(Load(storage, ShippedWith([](engine::ordered_json& j) {
                         // As a float this becomes about 0.300000012, which differs from the
                         // written decimal when compared as a double. An exact comparison would
                         // refuse it, so the fit has to allow for float rounding.
                         j["gameBaseParameters"]["sliderReactionDuration"] = 0.30000001;
                         // A whole number in a float field must fit as well, although it reads
                         // back as 2.0.
                         j["gameBaseParameters"]["fillDuration"] = 2;
                     }),
                     error))
        << error;
    EXPECT_EQ(storage.GameBaseParameters().FillDuration(), 2.0f);
}

TEST(ContentFile, MissingFileAndDirectoryAreNamed) {
    auto missing = ContentFile::Read(RepoFile("content/no-such-file.json"));
    EXPECT_FALSE(missing.ok);
    // The message is searched rather than matched from its start, since the path in front of the
    // name depends on where the repository lies.
    EXPECT_NE(missing.error.find("no-such-file.json: not found"), std::string::npos) << missing.error;
    auto folder = ContentFile::Read(RepoFile("content"));
    EXPECT_FALSE(folder.ok);
    EXPECT_NE(folder.error.find("is a directory"), std::string::npos) << folder.error;
}

TEST(ContentFile, PointsAtTheLineAndColumnOfASyntaxError) {
    struct Case {
        const char* text;
        const char* where;
    };
    for (Case c : {Case{"{\"a\": }", "x.json:1:7: "}, Case{"{\n\n   \"a\" 1}", "x.json:3:8: "},
                   Case{"", "x.json:1:1: "}, Case{"{\"a\": 1", "x.json:1:8: "}}) {
        auto result = ContentFile::Parse(c.text, "x.json");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error.rfind(std::string(c.where) + "not valid JSON (", 0), 0u) << result.error;
    }
}

TEST(ContentFile, RefusesRunawayNesting) {
    // The brackets are balanced, so this is valid JSON and only the depth limit can refuse it: 100
    // levels against 64.
    auto result = ContentFile::Parse(std::string(100, '[') + std::string(100, ']'), "deep.json");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "deep.json: nests deeper than 64 levels");
}

TEST(RecordFit, MissingKeysFitButUnknownOnesAndLengthChangesDoNot) {
    using engine::ordered_json;
    // This plays the part of what the record holds after reading, and each case is the text that
    // was given.
    const ordered_json used = ordered_json::parse(R"({"a":1,"b":[{"c":0.5}]})");
    struct Case {
        const char* given;
        bool fits;
        const char* path;
    };
    // Numbers compare by value, so 1.0 fits 1, but true does not. The extra array element equals
    // the first and still fails, because the lengths differ; the path then names the array, while
    // an unknown key is named down to its element, as in b[0].d.
    for (Case c : {Case{R"({})", true, ""}, Case{R"({"a":1.0})", true, ""}, Case{R"({"b":[{}]})", true, ""},
                   Case{R"({"b":[{"c":0.5},{"c":0.5}]})", false, "b"},
                   Case{R"({"b":[{"d":1}]})", false, "b[0].d"}, Case{R"({"a":true})", false, "a"}}) {
        // Made anew for each case, so the empty path expected of a fitting text cannot be hidden
        // by one left from an earlier mismatch.
        game::RecordFit::Mismatch mismatch;
        EXPECT_EQ(game::RecordFit::Covers(ordered_json::parse(c.given), used, &mismatch), c.fits) << c.given;
        EXPECT_EQ(mismatch.path, c.path) << c.given;
    }
}

}  // namespace
