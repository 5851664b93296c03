/*
 * Checks how a terrain block takes map cells as it passes through them and dresses them when the
 * state lands. Each test adds a block above the map, lowers it so its trigger meets three cells,
 * then raises StateCreatedAction to stand for a landing. Taking and tinting belong to the descent,
 * props and the removal of water to the landing, so the order of these calls decides what may be
 * expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "core/Tags.h"
#include "effects/ParticleController.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "level/BlockStateController.h"
#include "level/StateGenerator.h"

namespace {
using engine::Vector3;
using game::BlockStateController;
using game::EnviromentType;
using game::HexCell;

class BlockState : public level_test::LevelWorld {
public:
    // A thin block along one row, over cells (2..4, 2) and no others, held above the map
    // until Lower() passes it through the cells as a descending state shape would.
    BlockStateController* AddBlock(EnviromentType type) {
        Vector3 centre = Cell(3, 2)->transform().position();
        world.LoadScene([&](engine::World& w) {
            engine::GameObject* object = w.CreateObject("Block");
            object->SetTag(game::Tags::BlockState);
            object->transform().SetPosition(centre + Vector3{0, kAbove, 0});
            block = object->AddComponent<BlockStateController>();
            block->dependencyContainerSO = &registry;
            block->enviromentStorageSO = &terrain;
            block->enviromentType = type;
            // The long side spans the three cells along x, while the depth of 0.2 keeps the box
            // off the rows in front and behind.
            object->AddComponent<engine::BoxCollider>(Vector3{6.5f, 1.0f, 0.2f})->SetTrigger(true);
        });
        return block;
    }
    void Lower() {
        Vector3 p = block->transform().position();
        block->transform().SetPosition({p.x, 0, p.z});
        // Moving the transform is not enough: the frame run here lets the overlap at the new
        // height be noticed. Raise does the same, so that the next Lower meets the cells afresh.
        Frame();
    }
    void Raise() {
        Vector3 p = block->transform().position();
        block->transform().SetPosition({p.x, kAbove, p.z});
        Frame();
    }
    std::vector<HexCell*> Row() const { return {Cell(2, 2), Cell(3, 2), Cell(4, 2)}; }
    // The lookup is dereferenced unchecked, so the type passed must have a set in the terrain
    // storage.
    const game::EnviromentSet& Set(EnviromentType type) const { return *terrain.GetEnviromentSet(type); }

    static constexpr float kAbove = 10.0f;
    // Null until AddBlock runs, so a test must call that before Lower or Raise.
    BlockStateController* block = nullptr;
};

TEST_F(BlockState, TakesEveryCellItPassesOnceOutOfPlayRaisedAndTinted) {
    OpenAll();
    int tints = 0;
    // Listening starts before the block exists, so no tint can be missed.
    game::ParticleController::PlayParticleWitColorAction.Add(
        world, {&tints}, [&](Vector3, game::ParticleType type, engine::Color) {
            EXPECT_EQ(type, game::ParticleType::CellPaint);
            ++tints;
        });
    AddBlock(EnviromentType::Forest);
    Lower();
    Raise();
    Lower();  // the same cells a second time

    std::vector<HexCell*> taken = block->Cells();
    // Both lists are sorted by address because the order in which cells are met doesn't matter. A
    // cell taken twice would still show, as four entries against three.
    std::sort(taken.begin(), taken.end());
    std::vector<HexCell*> expected = Row();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(tints, 3) << "a cell met twice is taken, and tinted, once";

    world.Advance(0.2);
    for (HexCell* cell : Row()) {
        // OpenAll had put these cells in play, so being empty again is the block's doing.
        EXPECT_TRUE(cell->IsEmpty());
        EXPECT_TRUE(cell->IsEnviroment());
        float height = cell->HexMeshRenderer()->transform().position().y;
        // The height is only known to lie between the two limits, both included, so no exact value
        // is expected.
        EXPECT_GE(height, BlockStateController::kMinCellHeight);
        EXPECT_LE(height, BlockStateController::kMaxCellHeight);
        EXPECT_TRUE(cell->HexMeshRenderer()->visible());
        EXPECT_EQ(cell->HexMeshRenderer()->materialAt(0).color(), Set(EnviromentType::Forest).CellsColor());
        EXPECT_EQ(cell->HexMeshRenderer()->materialAt(2).color(), Set(EnviromentType::Forest).CellsColor());
    }
    // The cells just past either end of the row prove that the box reaches no further than columns
    // 2 to 4.
    EXPECT_FALSE(Cell(1, 2)->IsEnviroment());
    EXPECT_FALSE(Cell(5, 2)->IsEnviroment());
}

TEST_F(BlockState, OnlyCellsAreTaken) {
    AddBlock(EnviromentType::Land);
    world.LoadScene([&](engine::World& w) {
        engine::GameObject* other = w.CreateObject("Shape");
        other->SetTag(game::Tags::State);
        // The block hangs at kAbove, so taking that off puts this shape at height 0, right where
        // Lower brings the block. The two then overlap, and the count must still be three.
        other->transform().SetPosition(block->transform().position() - Vector3{0, kAbove, 0});
        other->AddComponent<engine::BoxCollider>(Vector3{2, 2, 2})->SetTrigger(true);
    });
    Lower();
    EXPECT_EQ(block->Cells().size(), 3u);
}

class BlockDressing : public BlockState, public ::testing::WithParamInterface<EnviromentType> {};

TEST_P(BlockDressing, TwoLandingsLeaveExactlyOnePropOnEveryTakenCell) {
    const EnviromentType type = GetParam();
    const game::EnviromentSet& set = Set(type);
    OpenAll();
    AddBlock(type);
    Lower();
    EXPECT_EQ(block->transform().childCount(), 0) << "props come only once the state stands";

    // The second landing must not add to the first: three cells give three props, not six. The
    // child count is checked beside the block's own record because a replaced prop left under the
    // block would show only there.
    game::StateGenerator::StateCreatedAction.Raise();
    game::StateGenerator::StateCreatedAction.Raise();

    ASSERT_EQ(block->ObjectInCell().size(), 3u);
    EXPECT_EQ(block->transform().childCount(), 3);
    std::set<float> turns;
    for (HexCell* cell : Row()) {
        engine::GameObject* prop = block->DecorationOn(&cell->transform());
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->transform().parent(), &block->transform());
        // The comparison is made in world space, so the prop's place under the block, which has
        // its own position, doesn't matter.
        Vector3 expected =
            cell->transform().position() - Vector3{0, BlockStateController::kDecorationDrop, 0};
        EXPECT_NEAR(Vector3::Distance(prop->transform().position(), expected), 0.0f, 1e-4f);
        ASSERT_EQ(prop->transform().childCount(), 1);
        engine::Transform* model = prop->transform().GetChild(0);
        auto* renderer = model->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_NE(std::find(set.enviromentObjects.begin(), set.enviromentObjects.end(), renderer->meshKind()),
                  set.enviromentObjects.end());
        // Equal turns collapse into one entry, so the set's size tells whether the props differ.
        // Turns of 90, 90 and 180 leave two entries and pass; only three equal turns fail where
        // rotation is random.
        turns.insert(model->localEulerAngles().y);
        // Scenery stays drawn: the grid switches off only the empty cells no block took.
        EXPECT_TRUE(cell->HexMeshRenderer()->visible());
    }
    if (set.RandomRotateChild())
        EXPECT_GT(turns.size(), 1u) << "three props drawn the same turn";
    else
        EXPECT_EQ(turns, (std::set<float>{0.0f}));
}

// Water is left out because it gets no props and has its own test below. The terrain's name
// becomes the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Terrains, BlockDressing,
                         ::testing::Values(EnviromentType::Land, EnviromentType::Forest,
                                           EnviromentType::Desert, EnviromentType::City),
                         [](const auto& info) { return std::string(game::ToString(info.param)); });

TEST_F(BlockState, WaterIsTintedWhileTheShapeDescendsAndGoneAfterTheFirstLanding) {
    OpenAll();
    AddBlock(EnviromentType::Water);
    Lower();
    // Leaves 0.2 seconds for the tint to settle before the colour is read.
    world.Advance(0.2);
    for (HexCell* cell : Row()) {
        EXPECT_TRUE(cell->HexMeshRenderer()->visible());
        EXPECT_EQ(cell->HexMeshRenderer()->materialAt(0).color(), Set(EnviromentType::Water).CellsColor());
    }
    // A single landing is enough to hide the cells and switch off their colliders, and it leaves
    // no prop behind.
    game::StateGenerator::StateCreatedAction.Raise();
    for (HexCell* cell : Row()) {
        EXPECT_FALSE(cell->HexMeshRenderer()->visible());
        for (engine::Collider* collider : cell->cellColliders) EXPECT_FALSE(collider->enabled());
    }
    EXPECT_TRUE(block->ObjectInCell().empty());
}

TEST_F(BlockState, ABlockDisabledHearsNoLanding) {
    AddBlock(EnviromentType::Land);
    Lower();
    // The block is switched off after it has taken its cells. The landing raised meanwhile is lost
    // rather than kept for later, but the taken cells are remembered: once active again, the block
    // dresses all three at the next landing without another descent.
    block->gameObject().SetActive(false);
    game::StateGenerator::StateCreatedAction.Raise();
    EXPECT_TRUE(block->ObjectInCell().empty());
    block->gameObject().SetActive(true);
    game::StateGenerator::StateCreatedAction.Raise();
    EXPECT_EQ(block->ObjectInCell().size(), 3u);
}

}  // namespace
