/*
 * Tests how map geometry is collected and handed on, and how features and grid chunks are rebuilt.
 * Geometry goes into a HexMesh between Clear, which takes lists from the pools, and Apply, which
 * fills the engine mesh and gives the lists back. The feature manager answers to the same pair of
 * calls and passes them on to its walls mesh. The pools are static and outlive a single test, so
 * the tests compare addresses and relative counts instead of assuming an empty pool.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "hexmap/HexFeatureCollection.h"
#include "hexmap/HexFeatureManager.h"
#include "hexmap/HexMesh.h"
#include "hexmap/ListPool.h"

namespace {
using engine::Vector3;
using game::HexMesh;
using game::ListPool;

TEST(HexListPool, GivesBackTheLastReturnedListEmptied) {
    auto list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    // Only the address is remembered, since ownership moves to the pool on the next line. Seeing
    // it again proves reuse, not a fresh allocation.
    const std::vector<int>* raw = list.get();
    ListPool<int>::Add(std::move(list));
    auto again = ListPool<int>::Get();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->empty());
    // The first list is still held by again, so the pool has to supply a different one.
    auto fresh = ListPool<int>::Get();
    EXPECT_NE(fresh.get(), raw);
    ListPool<int>::Add(std::move(again));
    ListPool<int>::Add(std::move(fresh));
}

struct HexMeshBuild : ::testing::Test {
    engine::World world{1};
    HexMesh* mesh = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    // Loads an object with the renderer and the mesh side by side, because the mesh hands its
    // result to the renderer on its own object. Call it first in a test: both pointers are null
    // until then.
    void Make(bool colors, bool uvs, bool collider = false) {
        world.LoadScene([&](engine::World& w) {
            engine::GameObject* o = w.CreateObject("terrain");
            renderer = o->AddComponent<engine::MeshRenderer>();
            mesh = o->AddComponent<HexMesh>();
            mesh->useColors = colors;
            mesh->useUVCoordinates = uvs;
            mesh->useCollider = collider;
        });
    }
};

TEST_F(HexMeshBuild, CreatesOneNamedMeshAndHandsItToTheRenderer) {
    Make(false, false);
    ASSERT_NE(mesh->hexMesh(), nullptr);
    EXPECT_EQ(mesh->hexMesh()->name, "Hex Mesh");
    EXPECT_EQ(renderer->mesh(), mesh->hexMesh());
}

TEST_F(HexMeshBuild, ClearThenApplyGivesAnEmptyMeshAndReturnsEveryList) {
    Make(true, true);
    // Counts are taken before Clear because earlier tests may have left lists behind. An empty
    // pool must still end with one list, the one made for this build, which is why the checks
    // below use a minimum of 1.
    size_t points = ListPool<Vector3>::pooled(), ints = ListPool<int>::pooled();
    size_t colors = ListPool<engine::Color>::pooled(), uvs = ListPool<engine::Vector2>::pooled();
    mesh->Clear();
    EXPECT_TRUE(mesh->building());
    mesh->Apply();
    EXPECT_FALSE(mesh->building());
    EXPECT_TRUE(mesh->hexMesh()->vertices.empty());
    EXPECT_TRUE(mesh->hexMesh()->triangles.empty());
    // Each pool holds at least as many lists as before: whatever Clear took came back.
    EXPECT_GE(ListPool<Vector3>::pooled(), std::max<size_t>(points, 1));
    EXPECT_GE(ListPool<int>::pooled(), std::max<size_t>(ints, 1));
    EXPECT_GE(ListPool<engine::Color>::pooled(), std::max<size_t>(colors, 1));
    EXPECT_GE(ListPool<engine::Vector2>::pooled(), std::max<size_t>(uvs, 1));
}

// Mixes a perturbed quad with an unperturbed triangle to show that both append to the same lists.
// The quad takes vertices 0 to 3 and becomes triangles 0,2,1 and 1,2,3; the triangle then starts
// at index 4, giving 7 vertices in all.
TEST_F(HexMeshBuild, QuadsAndTrianglesWindAndPerturbAsBuilt) {
    Make(true, false, true);
    mesh->Clear();
    mesh->AddQuad({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1});
    mesh->AddQuadColor(engine::Color::red(), engine::Color::white());
    mesh->AddTriangleUnperturbed({5, 0, 5}, {6, 0, 5}, {5, 0, 6});
    mesh->AddTriangleColor(engine::Color::black());
    mesh->Apply();
    const engine::Mesh& m = *mesh->hexMesh();
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 2, 1, 1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(m.vertices.size(), 7u);
    // Perturbing moves x and z by -4, so (0, 0, 0) becomes (-4, 0, -4) and (1, 0, 1) becomes (-3,
    // 0, -3). The triangle's corner at index 4 keeps its coordinates.
    EXPECT_EQ(m.vertices[0], Vector3(-4, 0, -4));
    EXPECT_EQ(m.vertices[3], Vector3(-3, 0, -3));
    EXPECT_EQ(m.vertices[4], Vector3(5, 0, 5));
    // A quad with two colours gives the first to its first two vertices and the second to the
    // other two, while a triangle repeats its single colour three times.
    EXPECT_EQ(m.colors,
              (std::vector<engine::Color>{engine::Color::red(), engine::Color::red(), engine::Color::white(),
                                          engine::Color::white(), engine::Color::black(),
                                          engine::Color::black(), engine::Color::black()}));
    EXPECT_EQ(mesh->colliderMesh(), mesh->hexMesh());
}

TEST_F(HexMeshBuild, QuadUvsFromRangesAndAddsOutsideBuildingAreIgnored) {
    Make(false, true);
    // This quad comes before Clear, so no build is open and it is dropped. If it were kept, the
    // mesh would have 8 vertices instead of 4.
    mesh->AddQuad({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1});
    mesh->Clear();
    mesh->AddQuadUnperturbed({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1});
    // The arguments are the u range followed by the v range. Vertices run along u first, so the
    // second gets (1, 0.25) and the third (0, 0.75).
    mesh->AddQuadUV(0.0f, 1.0f, 0.25f, 0.75f);
    mesh->Apply();
    EXPECT_EQ(mesh->hexMesh()->vertices.size(), 4u);
    EXPECT_EQ(mesh->hexMesh()->uv,
              (std::vector<engine::Vector2>{{0, 0.25f}, {1, 0.25f}, {0, 0.75f}, {1, 0.75f}}));
    EXPECT_TRUE(mesh->hexMesh()->colors.empty());
}

TEST(HexFeatureCollection, PicksByScaledChoice) {
    game::HexFeatureCollection collection;
    std::vector<std::string> made;
    // The lambda copies the name pointer because the loop variable is gone by the time a template
    // runs.
    for (const char* name : {"a", "b", "c"})
        collection.prefabs.push_back(
            [name](engine::World& w, engine::Transform* parent) { return w.CreateObject(name, parent); });
    engine::World world(1);
    // The choice is scaled by the number of prefabs and cut to an index: 0.99 * 3 = 2.97 picks
    // index 2. A choice of 1.0 would give index 3, past the end, so it yields null, as does an
    // empty collection.
    const engine::Template* third = collection.Pick(0.99f);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ((*third)(world, nullptr)->name(), "c");
    EXPECT_EQ((*collection.Pick(0.0f))(world, nullptr)->name(), "a");
    EXPECT_EQ(collection.Pick(1.0f), nullptr);
    EXPECT_EQ(game::HexFeatureCollection{}.Pick(0.5f), nullptr);
}

TEST(HexFeatureManager, ClearReplacesTheContainerAndClearsTheWalls) {
    engine::World world(1);
    game::HexFeatureManager* features = nullptr;
    HexMesh* walls = nullptr;
    world.LoadScene([&](engine::World& w) {
        walls = w.CreateObject("walls")->AddComponent<HexMesh>();
        features = w.CreateObject("features")->AddComponent<game::HexFeatureManager>();
        features->walls = walls;
    });
    // Clear makes a new container and opens the walls for building; Apply closes them again.
    features->Clear();
    engine::Transform* first = features->container();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Features Container");
    EXPECT_EQ(first->parent(), &features->transform());
    EXPECT_EQ(first->localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(walls->building());
    features->Apply();
    EXPECT_FALSE(walls->building());
    features->Clear();
    // The old container is compared by address only and must not be dereferenced after the second
    // Clear.
    EXPECT_NE(features->container(), first);
    // Children are counted after a frame has run, by which time the replaced container must be
    // gone and only the new one left.
    world.Step(0.016f);
    EXPECT_EQ(features->transform().childCount(), 1);
}

}  // namespace

#include "hexmap/HexGridChunk.h"

namespace {

// The enabled flag doubles as the request to rebuild: Refresh sets it and the next frame step
// clears it, so several changes within a frame can share one rebuild. A new chunk starts enabled
// and therefore also switches itself off after its first step.
TEST(HexGridChunk, RefreshLastsUntilTheEndOfTheFrameAndTheCanvasFollowsShowUI) {
    engine::World world(1);
    game::HexGridChunk* chunk = nullptr;
    engine::GameObject* canvas = nullptr;
    world.LoadScene([&](engine::World& w) {
        engine::GameObject* o = w.CreateObject("chunk");
        engine::GameObject* meshes = w.CreateObject("meshes", &o->transform());
        // The canvas sits two levels below the chunk, so finding it takes a search by name through
        // the descendants, not just the direct children.
        canvas = w.CreateObject(game::HexGridChunk::kCanvasName, &meshes->transform());
        chunk = o->AddComponent<game::HexGridChunk>();
    });
    EXPECT_EQ(chunk->gridCanvas(), canvas);
    for (game::HexCell* c : chunk->cells()) EXPECT_EQ(c, nullptr);
    world.Step(0.016f);
    EXPECT_FALSE(chunk->enabled());
    chunk->Refresh();
    EXPECT_TRUE(chunk->enabled());
    world.Step(0.016f);
    EXPECT_FALSE(chunk->enabled());
    chunk->ShowUI(false);
    EXPECT_FALSE(canvas->activeSelf());
    chunk->ShowUI(true);
    EXPECT_TRUE(canvas->activeSelf());
}

}  // namespace
