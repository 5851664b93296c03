#include <gtest/gtest.h>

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
    ASSERT_EQ(storage._enviromentSets.size(), 5u);
    for (EnviromentType type : {EnviromentType::Land, EnviromentType::Water, EnviromentType::Forest,
                                EnviromentType::Desert, EnviromentType::City}) {
        const game::EnviromentSet* set = storage.GetEnviromentSet(type);
        ASSERT_NE(set, nullptr) << game::ToString(type);
        EXPECT_EQ(set->EnviromentType(), type);
        EXPECT_EQ(set->CellsColor().a, 1.0f);
        EXPECT_EQ(set->EnviromentObjects().size(), set->enviromentObjects.size());
        EXPECT_EQ(set->EnviromentObjects().empty(), type == EnviromentType::Water) << game::ToString(type);
    }
}

TEST(EnviromentStorage, LookupTakesTheFirstSetOfATerrainOrNone) {
    EnviromentStorage storage;
    EXPECT_EQ(storage.GetEnviromentSet(EnviromentType::City), nullptr);
    game::EnviromentSet first, second;
    first.enviromentType = second.enviromentType = EnviromentType::City;
    first.randomRotateChild = true;
    storage._enviromentSets = {first, second};
    ASSERT_NE(storage.GetEnviromentSet(EnviromentType::City), nullptr);
    EXPECT_TRUE(storage.GetEnviromentSet(EnviromentType::City)->RandomRotateChild());
    EXPECT_EQ(storage.GetEnviromentSet(EnviromentType::Land), nullptr);
}

TEST(EnviromentStorage, AFileThatDoesNotFitIsRefusedWholeWithItsPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"_enviromentSets": [{"enviromentType": 2, "enviromentObjects": ["tree_pine", "palm"]}]})",
         "terrain.json: _enviromentSets[0].enviromentObjects[1]: \"palm\" is not a known decoration"},
        {R"({"_enviromentSets": [{"enviromentTyp": 2}]})", "terrain.json: _enviromentSets[0].enviromentTyp"},
        {R"({"_enviromentSets": [{"randomRotateChild": "yes"}]})",
         "terrain.json: _enviromentSets[0].randomRotateChild"},
        {R"([])", "terrain.json: expected an object"},
    };
    for (const Case& c : cases) {
        EnviromentStorage storage;
        storage._enviromentSets.resize(1);
        storage._enviromentSets[0].enviromentType = EnviromentType::Desert;
        auto parsed = game::ContentFile::Parse(c.text, "terrain.json");
        ASSERT_TRUE(parsed.ok) << c.text;
        std::string error;
        EXPECT_FALSE(storage.LoadFromJson(parsed.json, "terrain.json", error)) << c.text;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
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
        ASSERT_EQ(made->transform().childCount(), 1);
        auto* renderer = made->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->meshKind(), prop.id);
    }
    EXPECT_FALSE(game::EnviromentDecorations::Make("palm"));
}

}  // namespace
