/*
 * Checks the path from the campaign map's JSON to the scene. Load reads the shipped file into a
 * Map, Parse turns already parsed JSON into a Map or an error text, and Build lays a filled Map
 * out as objects in a World. The shipped data is checked for its state counts and outlines, the
 * parser for the exact message each malformed text gives, and the built scene for its shapes,
 * icons and camera viewpoint. The tests share no state: each makes its own Map and error string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/PolygonMesh.h"
#include "engine/graphics/SpriteRenderer.h"
#include "progression/CampaignMapBuilder.h"
#include "progression/StateObject.h"
#include "support/TestContent.h"

namespace {
using game::CampaignMapBuilder;

std::filesystem::path MapFile() {
    return testing_support::ContentPath("campaign_map.json");
}

TEST(CampaignMapTest, TheShippedMapHasEveryStateAndEachShapeTriangulatesToItsArea) {
    CampaignMapBuilder::Map map;
    std::string error;
    ASSERT_TRUE(CampaignMapBuilder::Load(MapFile(), map, error)) << error;
    EXPECT_EQ(map.states.size(), 48u);
    int playable = 0;
    for (const auto& region : map.states) {
        playable += region.playable;
        // The result is a flat list of indices into the outline, three to a triangle, hence the
        // step of three below.
        const std::vector<int> tris = engine::PolygonMesh::Triangulate(region.outline);
        double sum = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            const engine::Vector2 a = region.outline[static_cast<size_t>(tris[t])],
                                  b = region.outline[static_cast<size_t>(tris[t + 1])],
                                  c = region.outline[static_cast<size_t>(tris[t + 2])];
            // Half the cross product of two edges, positive only when a, b, c run
            // counter-clockwise in these axes. For (0,0), (1,0), (1,1) it is 0.5 * (1*1 - 0*1) =
            // 0.5. A flipped or flat triangle therefore fails the check on the next line instead
            // of cancelling out in the sum.
            const double area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
            EXPECT_GT(area, 0) << region.id;
            sum += area;
        }
        // SignedArea is halved here, so it is taken to give twice the area; fabs lets the outline
        // wind either way. The tolerance is relative: an area of 200 may be off by 0.02.
        const double expected = std::fabs(engine::PolygonMesh::SignedArea(region.outline)) * 0.5;
        EXPECT_NEAR(sum, expected, expected * 1e-4) << region.id;
    }
    EXPECT_EQ(playable, game::kStateTypeCount);
}

TEST(CampaignMapTest, MistakesInTheFileAreNamedWithTheirPlace) {
    // A valid outline that ends without a comma, so it has to be the last field of any state it is
    // put into.
    const std::string square = R"("outline": [[0, 0], [1, 0], [1, 1], [0, 1]])";
    // Ends in a comma and a space so that "states" can follow directly; the case without states
    // cuts off those two characters to keep the JSON well formed.
    const std::string head = R"("projection": "p", "bounds": {"minX": 0, "minZ": 0, "maxX": 2, "maxZ": 2}, )";
    std::string all;
    // One valid entry per state type. The cast relies on the enum values running from 0 to
    // kStateTypeCount - 1 without gaps.
    for (int s = 0; s < game::kStateTypeCount; ++s)
        all += std::string(s ? ", " : "") + R"({"id": ")" +
               std::string(ToString(static_cast<game::StateType>(s))) +
               R"(", "name": "n", "playable": true, )" + square + "}";
    const std::string az = R"({"id": "AZ", "name": "Arizona", )";
    // Each text is well-formed JSON. Some have several faults, which fixes the order of reporting:
    // the one with "scale" also lacks projection and bounds, yet the unknown field is named first,
    // and bounds with only minX is reported for minZ. The duplicate AZ is expected at states[15]
    // because it follows the entries in all, so that index moves if the number of state types
    // changes.
    const struct {
        std::string text, error;
    } cases[] = {
        {"[]", "map.json: expected an object at the top level, found array"},
        {R"({"states": [], "scale": 2})", "map.json: scale: is not a field of the campaign map"},
        {"{" + head + R"("states": [)" + az + R"("playable": true, "colour": 1, )" + square + "}]}",
         "map.json: states[0].colour: is not a field of the campaign map"},
        {"{" + head + R"("states": [)" + az + R"("playable": "yes", )" + square + "}]}",
         "map.json: states[0].playable: expected true or false"},
        {"{" + head + R"("states": [)" + az + R"("playable": true, "outline": [[0, 0], [1]]}]})",
         "map.json: states[0].outline[1]: expected a point [x, z]"},
        {"{" + head + R"("states": [)" + az + R"("playable": true, "outline": [[0, 0], [1, 1], [2, 2]]}]})",
         "map.json: states[0].outline: encloses no area"},
        {"{" + head + R"("states": [)" + az + R"("playable": true, "outline": []}]})",
         "map.json: states[0].outline: encloses no area"},
        {"{" + head + R"("states": [{"id": "ZZ", "name": "Z", "playable": true, )" + square + "}]}",
         "map.json: states[0].playable: ZZ is not a campaign state"},
        {"{" + head + R"("states": [)" + az + R"("playable": false, )" + square + "}]}",
         "map.json: states[0].playable: AZ is a campaign state and must be playable"},
        {"{" + head + R"("states": [)" + az + R"("playable": true, )" + square + "}]}",
         "map.json: states: no entry for CA"},
        {"{" + head + R"("states": [)" + all + ", " + az + R"("playable": true, )" + square + "}]}",
         "map.json: states[15].id: AZ is already on the map"},
        // Every key but a state's label point must be given.
        {R"({"bounds": {"minX": 0, "minZ": 0, "maxX": 2, "maxZ": 2}, "states": [)" + all + "]}",
         "map.json: projection: is missing (every field must be given)"},
        {R"({"projection": "p", "states": [)" + all + "]}",
         "map.json: bounds: is missing (every field must be given)"},
        {R"({"projection": "p", "bounds": {"minX": 0}, "states": [)" + all + "]}",
         "map.json: bounds.minZ: is missing (every field must be given)"},
        {"{" + head.substr(0, head.size() - 2) + "}",
         "map.json: states: is missing (every field must be given)"},
        {"{" + head + R"("states": [{"name": "Arizona", "playable": true, )" + square + "}]}",
         "map.json: states[0].id: is missing (every field must be given)"},
        {"{" + head + R"("states": [{"id": "AZ", "playable": true, )" + square + "}]}",
         "map.json: states[0].name: is missing (every field must be given)"},
        {"{" + head + R"("states": [)" + az + square + "}]}",
         "map.json: states[0].playable: is missing (every field must be given)"},
        {"{" + head + R"("states": [)" + az + R"("playable": true}]})",
         "map.json: states[0].outline: is missing (every field must be given)"},
        {R"({"projection": "p", "bounds": {"minX": 0, "minZ": 0, "maxX": "w", "maxZ": 2}, "states": [)" +
             all + "]}",
         "map.json: bounds.maxX: expected a number"},
        {R"({"projection": "p", "bounds": {"minX": 5, "minZ": 0, "maxX": 5, "maxZ": 2}, "states": [)" + all +
             "]}",
         "map.json: bounds.maxX: must be above minX"},
        {R"({"projection": "p", "bounds": {"minX": 0, "minZ": 3, "maxX": 5, "maxZ": 2}, "states": [)" + all +
             "]}",
         "map.json: bounds.maxZ: must be above minZ"},
    };
    for (const auto& c : cases) {
        // A fresh map and error for each case, so nothing left by the previous one can satisfy the
        // checks.
        CampaignMapBuilder::Map map;
        std::string error;
        // The second argument is the name that opens every expected message; Parse itself is
        // handed JSON, not a path.
        EXPECT_FALSE(CampaignMapBuilder::Parse(engine::ordered_json::parse(c.text), "map.json", map, error))
            << c.text;
        EXPECT_EQ(error, c.error);
    }
    // The same building blocks without a mistake must parse, which shows that the failures above
    // come from the mistakes and not from head, square or all.
    CampaignMapBuilder::Map map;
    std::string error;
    EXPECT_TRUE(CampaignMapBuilder::Parse(
        engine::ordered_json::parse("{" + head + R"("states": [)" + all + "]}"), "map.json", map, error))
        << error;
}

TEST(CampaignMapTest, TheSceneryHasAShapePerStateAndAnIconOverEachPlayableOne) {
    CampaignMapBuilder::Map map;
    std::string error;
    ASSERT_TRUE(CampaignMapBuilder::Load(MapFile(), map, error)) << error;
    engine::World world{1};
    CampaignMapBuilder::Result built;
    // The lambda fills built by reference, and the checks after the call rely on the scene having
    // been laid out by then.
    world.LoadScene([&](engine::World& w) {
        engine::GameObject* container = w.CreateObject("CampaignMap");
        built = CampaignMapBuilder::Build(w, &container->transform(), map);
    });
    EXPECT_EQ(built.closedStates.size(), 48u - game::kStateTypeCount);
    ASSERT_EQ(built.availableStates.size(), static_cast<size_t>(game::kStateTypeCount));
    // The list length is already known to be kStateTypeCount, so an equally large set of distinct
    // types means each type appears exactly once.
    std::set<game::StateType> seen;
    for (game::StateObject* state : built.availableStates) {
        seen.insert(state->StateType());
        // ASSERT rather than EXPECT, because the pointer is dereferenced on the next lines; the
        // same goes for imageState below.
        ASSERT_NE(state->meshRenderer(), nullptr);
        EXPECT_EQ(state->meshRenderer()->meshKind(), "campaign_state");
        EXPECT_FALSE(state->meshRenderer()->mesh()->triangles.empty());
        ASSERT_NE(state->imageState, nullptr);
        const engine::Vector3 icon = state->imageState->transform().position();
        const engine::Vector3 shape = state->transform().position();
        // The icon is higher but shares x and z with its shape, so a camera looking straight down
        // sees it over the shape's own position.
        EXPECT_GT(icon.y, shape.y);
        EXPECT_FLOAT_EQ(icon.x, shape.x);
        EXPECT_FLOAT_EQ(icon.z, shape.z);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(game::kStateTypeCount));
    ASSERT_NE(built.cameraViewPoint, nullptr);
    // Straight down, north up the screen.
    const engine::Vector3 forward = built.cameraViewPoint->forward(), up = built.cameraViewPoint->up();
    // Looking down fixes only forward; the camera could still be rolled about that axis, so up is
    // checked too. The tolerance allows for rounding in the rotation.
    EXPECT_NEAR(forward.y, -1, 1e-5f);
    EXPECT_NEAR(up.z, 1, 1e-5f);
}

}  // namespace
