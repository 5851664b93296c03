/*
 * Checks the faction catalogue from three sides: lookups on records built in memory, the contents
 * of the shipped factions.json, and the refusal of JSON that does not fit. Each test builds its
 * own storage, so nothing carries over between them. A load reports through a bool and an error
 * string, and a refused load must leave the records already held as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/ContentFile.h"
#include "support/TestContent.h"
#include "units/GroupingStorage.h"

namespace {
using game::GroupingStorage;
using game::GroupingType;

std::filesystem::path FactionsFile() {
    return testing_support::ContentPath("factions.json");
}

TEST(GroupingStorage, LookupTakesTheFirstRecordOfAFactionOrNone) {
    GroupingStorage storage;
    // With no records at all the lookup answers null, so a caller has to test the pointer before
    // using it.
    EXPECT_EQ(storage.GetGrouping(GroupingType::Union), nullptr);
    game::Grouping first, second;
    // Both records share one type and differ only in sprite, so a lookup that kept the last match
    // would answer "second".
    first.groupingType = second.groupingType = GroupingType::EnemyGroup_02;
    first.sprite = "first";
    second.sprite = "second";
    storage.grouping = {first, second};
    ASSERT_NE(storage.GetGrouping(GroupingType::EnemyGroup_02), nullptr);
    EXPECT_EQ(storage.GetGrouping(GroupingType::EnemyGroup_02)->Sprite(), "first");
    EXPECT_EQ(storage.GetGrouping(GroupingType::Union), nullptr);
    // Addresses are compared, not contents: the getter must hand out the stored list itself, and a
    // copy would fail.
    EXPECT_EQ(&storage.GetGroupingList(), &storage.grouping);
}

TEST(GroupingStorage, TheShippedCatalogueHasOneRecordPerFaction) {
    GroupingStorage storage;
    std::string error;
    ASSERT_TRUE(storage.LoadFromFile(FactionsFile(), error)) << error;
    // Four records, with each of the four types found below, leave no room for a duplicate or a
    // fifth faction.
    ASSERT_EQ(storage.GetGroupingList().size(), 4u);
    std::set<std::string> sprites;
    for (GroupingType g : {GroupingType::Union, GroupingType::EnemyGroup_01, GroupingType::EnemyGroup_02,
                           GroupingType::EnemyGroup_03}) {
        const game::Grouping* record = storage.GetGrouping(g);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Type(), g);
        EXPECT_FALSE(record->Sprite().empty());
        // A sprite shared by two factions collapses in the set, and the count after the loop drops
        // below four.
        sprites.insert(record->Sprite());
        for (engine::Color c :
             {record->Color(), record->UseColorToIcon(), record->ColorBase(), record->ColorStickmans()}) {
            EXPECT_EQ(c.a, 1.0f);
            for (float v : {c.r, c.g, c.b}) {
                EXPECT_GE(v, 0.0f);
                EXPECT_LE(v, 1.0f);
            }
        }
    }
    EXPECT_EQ(sprites.size(), 4u);
}

TEST(GroupingStorage, AFileThatDoesNotFitIsRefusedWholeWithItsPlace) {
    GroupingStorage storage;
    // This marker record stays in one storage through all the cases, so a load that cleared or
    // appended before refusing shows at once.
    game::Grouping kept;
    kept.sprite = "kept";
    storage.grouping = {kept};
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"grouping": [{"groupingType": 1, "colour": {"r": 1}}]})", "colour"},
        {R"({"grouping": [{"groupingType": "one"}]})", "groupingType"},
        {R"({"grouping": {}})", "grouping"},
        {R"([1, 2])", "object"},
        // A faction the game has no name for, a colour beyond 1, a colour left out.
        {R"({"grouping": [{"groupingType": 9, "sprite": "x", "color": {"r": 0, "g": 0, "b": 0, "a": 1},
             "colorIcon": {"r": 0, "g": 0, "b": 0, "a": 1}, "colorBase": {"r": 0, "g": 0, "b": 0, "a": 1},
             "colorStickmans": {"r": 0, "g": 0, "b": 0, "a": 1}}]})",
         "grouping[0].groupingType: 9 is not one of Union, EnemyGroup_01, EnemyGroup_02, EnemyGroup_03"},
        {R"({"grouping": [{"groupingType": 1, "sprite": "x", "color": {"r": 2, "g": 0, "b": 0, "a": 1},
             "colorIcon": {"r": 0, "g": 0, "b": 0, "a": 1}, "colorBase": {"r": 0, "g": 0, "b": 0, "a": 1},
             "colorStickmans": {"r": 0, "g": 0, "b": 0, "a": 1}}]})",
         "grouping[0].color.r: 2.0 is not between 0.0 and 1.0"},
        {R"({"grouping": [{"groupingType": 1, "sprite": "x", "color": {"r": 0, "g": 0, "b": 0, "a": 1}}]})",
         "grouping[0].colorIcon: is missing"},
    };
    for (const Case& c : cases) {
        std::string error;
        game::ContentFile::Result parsed = game::ContentFile::Parse(c.text, "factions.json");
        // The texts are all well-formed JSON, so the refusal has to come from LoadFromJson and not
        // from the parser.
        ASSERT_TRUE(parsed.ok) << c.text;
        EXPECT_FALSE(storage.LoadFromJson(parsed.json, "factions.json", error)) << c.text;
        EXPECT_NE(error.find("factions.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        ASSERT_EQ(storage.grouping.size(), 1u);
        EXPECT_EQ(storage.grouping.front().sprite, "kept");
    }
    std::string error;
    EXPECT_FALSE(storage.LoadFromFile("no/such/factions.json", error));
    EXPECT_NE(error.find("not found"), std::string::npos);
}

}  // namespace
