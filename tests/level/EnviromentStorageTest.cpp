/*
 * Checks the terrain data from file to use: loading the shipped JSON, looking up a set by terrain,
 * refusing malformed input, and building the prop for each known id. Loading returns a flag and,
 * on failure, an error text that starts with the file and, for a bad field, its exact place. A
 * refused load must leave the storage untouched, so that test puts known content in before it
 * tries a bad file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LevelWorld.h"
#include "core/ContentFile.h"
#include "engine/graphics/MeshRenderer.h"
#include "level/EnviromentDecorations.h"
#include "level/EnviromentStorage.h"

namespace {
using game::EnviromentStorage;
using game::EnviromentType;

TEST(EnviromentStorage, TheShippedTerrainHasOneSetPerTerrainWithPropsForAllButWater) {
    EnviromentStorage storage;
    std::string error;
    ASSERT_TRUE(storage.LoadFromFile(level_test::ContentPath("terrain.json"), error)) << error;
    // Five sets and a hit for each of the five terrains together mean that no terrain is missing
    // or doubled.
    ASSERT_EQ(storage._enviromentSets.size(), 5u);
    for (EnviromentType type : {EnviromentType::Land, EnviromentType::Water, EnviromentType::Forest,
                                EnviromentType::Desert, EnviromentType::City}) {
        const game::EnviromentSet* set = storage.GetEnviromentSet(type);
        ASSERT_NE(set, nullptr) << game::ToString(type);
        EXPECT_EQ(set->EnviromentType(), type);
        EXPECT_EQ(set->CellsColor().a, 1.0f);
        // Equal counts show that no listed prop is lost when the names in the field are turned
        // into objects.
        EXPECT_EQ(set->EnviromentObjects().size(), set->enviromentObjects.size());
        // Both sides are booleans, so this demands an empty list for Water and a filled one for
        // every other terrain.
        EXPECT_EQ(set->EnviromentObjects().empty(), type == EnviromentType::Water) << game::ToString(type);
    }
}

TEST(EnviromentStorage, LookupTakesTheFirstSetOfATerrainOrNone) {
    EnviromentStorage storage;
    EXPECT_EQ(storage.GetEnviromentSet(EnviromentType::City), nullptr);
    game::EnviromentSet first, second;
    // Both sets claim City and only the first is given the flag, so a true flag on the result
    // tells which one the lookup returned.
    first.enviromentType = second.enviromentType = EnviromentType::City;
    first.randomRotateChild = true;
    storage._enviromentSets = {first, second};
    ASSERT_NE(storage.GetEnviromentSet(EnviromentType::City), nullptr);
    EXPECT_TRUE(storage.GetEnviromentSet(EnviromentType::City)->RandomRotateChild());
    EXPECT_EQ(storage.GetEnviromentSet(EnviromentType::Land), nullptr);
}

// Each case is the shipped file with one fault, so the message must find that one place.
TEST(EnviromentStorage, AFileThatDoesNotFitIsRefusedWholeWithItsPlace) {
    using J = engine::ordered_json;
    struct Case {
        std::function<void(J&)> change;
        // The start of the expected error; some entries stop early, such as at "holds", and leave
        // the rest of the wording free.
        const char* message;
    };
    // Paths use zero-based indexes: changing entry 1 of set 2 must be reported as
    // _enviromentSets[2].enviromentObjects[1]. Colour parts are tried on both sides of their
    // range, 1.5 above and -1 below.
    const Case cases[] = {
        {[](J& j) { j["_enviromentSets"][2]["enviromentObjects"][1] = "palm"; },
         "terrain.json: _enviromentSets[2].enviromentObjects[1]: \"palm\" is not a known decoration"},
        {[](J& j) { j["_enviromentSets"][0]["enviromentTyp"] = 2; },
         "terrain.json: _enviromentSets[0].enviromentTyp: is not a field of this record"},
        {[](J& j) { j["_enviromentSets"][0]["randomRotateChild"] = "yes"; },
         "terrain.json: _enviromentSets[0].randomRotateChild: holds"},
        {[](J& j) { j = J::array(); }, "terrain.json: expected an object"},
        {[](J& j) { j.erase("_enviromentSets"); }, "terrain.json: _enviromentSets: is missing"},
        {[](J& j) { j["_enviromentSets"][1].erase("enviromentType"); },
         "terrain.json: _enviromentSets[1].enviromentType: is missing"},
        {[](J& j) { j["_enviromentSets"][3].erase("cellsColor"); },
         "terrain.json: _enviromentSets[3].cellsColor: is missing"},
        {[](J& j) { j["_enviromentSets"][3]["cellsColor"].erase("b"); },
         "terrain.json: _enviromentSets[3].cellsColor.b: is missing"},
        {[](J& j) { j["_enviromentSets"][0].erase("randomRotateChild"); },
         "terrain.json: _enviromentSets[0].randomRotateChild: is missing"},
        {[](J& j) { j["_enviromentSets"][4].erase("enviromentObjects"); },
         "terrain.json: _enviromentSets[4].enviromentObjects: is missing"},
        {[](J& j) { j["_enviromentSets"][4]["enviromentType"] = 42; },
         "terrain.json: _enviromentSets[4].enviromentType: 42 is not one of"},
        {[](J& j) { j["_enviromentSets"][0]["cellsColor"]["r"] = 1.5; },
         "terrain.json: _enviromentSets[0].cellsColor.r: 1.5 is not between 0.0 and 1.0"},
        {[](J& j) { j["_enviromentSets"][0]["cellsColor"]["a"] = -1; },
         "terrain.json: _enviromentSets[0].cellsColor.a: -1.0 is not between 0.0 and 1.0"},
    };
    for (const Case& c : cases) {
        EnviromentStorage storage;
        // One Desert set is in the storage beforehand. The shipped file has five, so sets taken
        // over from a refused file would show in the count.
        storage._enviromentSets.resize(1);
        storage._enviromentSets[0].enviromentType = EnviromentType::Desert;
        // Read afresh for every case, so that the faults do not add up.
        auto shipped = game::ContentFile::Read(level_test::ContentPath("terrain.json"));
        ASSERT_TRUE(shipped.ok) << shipped.error;
        c.change(shipped.json);
        std::string error;
        EXPECT_FALSE(storage.LoadFromJson(shipped.json, "terrain.json", error)) << shipped.json.dump();
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.message << "\n  got: " << error;
        ASSERT_EQ(storage._enviromentSets.size(), 1u) << "a refused file leaves the storage as it was";
        EXPECT_EQ(storage._enviromentSets[0].enviromentType, EnviromentType::Desert);
    }
}

TEST(EnviromentStorage, AMissingFileIsNamed) {
    EnviromentStorage storage;
    std::string error;
    EXPECT_FALSE(storage.LoadFromFile("no/such/terrain.json", error));
    EXPECT_EQ(error, "no/such/terrain.json: not found");
}

TEST(EnviromentDecorations, EveryPropBuildsAnObjectWhoseFirstChildDrawsIt) {
    engine::World world(3);
    for (const auto& prop : game::EnviromentDecorations::Props()) {
        engine::GameObject* made = world.Instantiate(game::EnviromentDecorations::Make(prop.id));
        ASSERT_NE(made, nullptr) << prop.id;
        // The block tests read both the mesh and the random turn from this one child.
        ASSERT_EQ(made->transform().childCount(), 1);
        auto* renderer = made->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->meshKind(), prop.id);
    }
    // An unknown id yields nothing rather than some default prop.
    EXPECT_FALSE(game::EnviromentDecorations::Make("palm"));
}

}  // namespace
