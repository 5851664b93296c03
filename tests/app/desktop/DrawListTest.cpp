#include <gtest/gtest.h>

#include "bases/BaseController.h"
#include "board/UnitPedestalTemplate.h"
#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/InstancedMeshRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "hexmap/HexCellTemplate.h"
#include "level/StateGenerator.h"
#include "render/scene/DrawList.h"
#include "render/scene/OutlineRings.h"
#include "render/scene/StickmanParts.h"
#include "scene/GameScene.h"
#include "scene/TestWorld.h"
#include "support/TestContent.h"
#include "ui/Contrast.h"
#include "units/GroupingStorage.h"
#include "units/HealthBar.h"
#include "units/UnitAnimatorController.h"
#include "units/UnitsController.h"

namespace render {
namespace {
using engine::Vector3;

// An empty world with a camera looking down at an angle, and one draw list kept across builds.
struct Scene {
    engine::World world{1};
    engine::Camera* camera = nullptr;
    // Has to stay above the list, which is constructed from it; members are initialised in the
    // order they are declared.
    ModelLibrary library;
    DrawList list{library};

    Scene() {
        engine::GameObject* eye = world.CreateObject("Camera");
        eye->transform().SetPosition({0, 10, -10});
        eye->transform().SetEulerAngles({45, 0, 0});
        camera = eye->AddComponent<engine::Camera>();
    }
    // Rebuilds the whole list from the world as it is now, then returns the batch for that model.
    // The result refers to the list's own storage, so the next call may change it; copy out what
    // must outlast it.
    const std::vector<Instance>& Batch(const char* kind) {
        list.Build(world, CameraMatrices::Of(*camera, 540, 960));
        return list.batches().at(static_cast<size_t>(library.Resolve(kind)));
    }
};

TEST(DrawList, ChainsTransformsAsTheSceneDoes) {
    Scene s;
    engine::GameObject* parent = s.world.CreateObject("Parent");
    parent->transform().SetPosition({3, 1, -2});
    parent->transform().SetEulerAngles({10, 70, -20});
    parent->transform().SetLocalScale({2, 2, 2});
    engine::GameObject* child = s.world.CreateObject("Child", &parent->transform());
    child->transform().SetLocalPosition({1, 0.5f, 4});
    child->transform().SetLocalEulerAngles({0, -35, 15});
    child->AddComponent<engine::MeshRenderer>("rock_small");
    const auto& batch = s.Batch("rock_small");
    ASSERT_EQ(batch.size(), 1u);
    // The origin tests the translation column alone; the other two points bring in rotation and
    // scale as well.
    for (Vector3 local : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-0.5f, 0.25f, 1}}) {
        const Vector3 want = child->transform().TransformPoint(local);
        const float* r0 = batch[0].row[0];
        const float* r1 = batch[0].row[1];
        const float* r2 = batch[0].row[2];
        // Each row holds three factors and an offset, so one world coordinate is the row times the
        // local point plus its fourth value.
        EXPECT_NEAR(r0[0] * local.x + r0[1] * local.y + r0[2] * local.z + r0[3], want.x, 1e-4f);
        EXPECT_NEAR(r1[0] * local.x + r1[1] * local.y + r1[2] * local.z + r1[3], want.y, 1e-4f);
        EXPECT_NEAR(r2[0] * local.x + r2[1] * local.y + r2[2] * local.z + r2[3], want.z, 1e-4f);
    }
}

TEST(DrawList, FindsParentsMadeLaterOrAfterOthersWent) {
    Scene s;
    engine::GameObject* child = s.world.CreateObject("Child");
    child->AddComponent<engine::MeshRenderer>("rock_small");
    child->transform().SetLocalPosition({1, 0, 0});
    engine::GameObject* gone = s.world.CreateObject("Gone");
    // Rebuilds on each call and reads the position from the fourth column of the three rows. An
    // empty batch gives zero instead of indexing past its end.
    const auto origin = [&s] {
        const auto& batch = s.Batch("rock_small");
        EXPECT_EQ(batch.size(), 1u);
        return batch.empty() ? Vector3{}
                             : Vector3{batch[0].row[0][3], batch[0].row[1][3], batch[0].row[2][3]};
    };
    EXPECT_NEAR(origin().x, 1, 1e-5f);
    // A parent created after its child, found among the objects added since the last frame.
    engine::GameObject* parent = s.world.CreateObject("Parent");
    parent->transform().SetPosition({0, 5, 0});
    // With false the child keeps its local position, so it moves to (1, 5, 0). Had it kept its
    // world position, y would have stayed 0.
    child->transform().SetParent(&parent->transform(), false);
    EXPECT_NEAR(origin().y, 5, 1e-5f);
    // An object gone: the scene is read afresh and the chain still holds.
    s.world.Destroy(gone);
    s.world.Step(1.0f / 60);
    // Moved again so that a parent position remembered from the earlier build would show up as y
    // 5.
    parent->transform().SetPosition({0, 7, 0});
    const Vector3 at = origin();
    EXPECT_NEAR(at.x, 1, 1e-5f);
    EXPECT_NEAR(at.y, 7, 1e-5f);
}

TEST(DrawList, FoldsTheWardrobeIntoItsFigureAndSkipsHiddenRenderers) {
    Scene s;
    engine::GameObject* body = s.world.CreateObject("Body");
    body->AddComponent<engine::MeshRenderer>("stickman");
    body->AddComponent<engine::Animator>()->SetBool("Happy", true);
    for (const char* id : {"helmet_stetson", "gun", "shield_plank"})
        s.world.CreateObject(id, &body->transform())->AddComponent<engine::MeshRenderer>(id);
    // Child 2 is the shield, the third one created. It is inactive, so its bit must be missing
    // from the mask below.
    body->transform().GetChild(2)->gameObject().SetActive(false);
    engine::GameObject* hidden = s.world.CreateObject("Hidden");
    // Here the object is active and only the renderer is off; a second figure in the batch would
    // mean that switch was ignored.
    hidden->AddComponent<engine::MeshRenderer>("stickman")->SetEnabled(false);

    const auto& figures = s.Batch("stickman");
    ASSERT_EQ(figures.size(), 1u);
    // The worn items travel as a bit mask stored in a float parameter, so it is turned back into
    // an integer before comparing. Bit 0 is expected besides the bits of the helmet and the gun.
    const auto mask = static_cast<uint32_t>(figures[0].params[3]);
    EXPECT_EQ(mask, 1u | 1u << StickmanParts::ItemOf("helmet_stetson") | 1u << StickmanParts::ItemOf("gun"));
    EXPECT_EQ(figures[0].params[0], static_cast<float>(StickmanParts::Victory));
    // An item folded into its figure must not be drawn a second time as a model of its own.
    EXPECT_TRUE(s.list.batches().at(static_cast<size_t>(s.library.Resolve("gun"))).empty());
}

TEST(DrawList, CarriesMaterialsAndBorderScroll) {
    Scene s;
    auto* hex = s.world.CreateObject("Hex")->AddComponent<engine::MeshRenderer>("hex", 3);
    hex->materialAt(0).SetColor({1, 0, 0, 1});
    hex->materialAt(2).SetColor({0, 0, 1, 1});
    auto* border = s.world.CreateObject("Border")->AddComponent<engine::MeshRenderer>("border");
    border->material().SetMainTextureOffset({0.25f, 0});
    const auto& hexes = s.Batch("hex");
    ASSERT_EQ(hexes.size(), 1u);
    // The first index is the material slot and the second the channel: red of slot 0 here, blue of
    // slot 2 next.
    EXPECT_EQ(hexes[0].color[0][0], 1);
    EXPECT_EQ(hexes[0].color[2][2], 1);
    // Reads the build made for the hexes. Another call to Batch would rebuild the list while hexes
    // still refers to it.
    const auto& borders = s.list.batches().at(static_cast<size_t>(s.library.Resolve("border")));
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders[0].params[2], 0.25f);
}

// Copies draw only while shown and while their anchor's object is active, each at its place
// in the anchor's space, in its own colour and with the shared texture offset.
TEST(DrawList, DrawsShownCopiesOnTheirAnchors) {
    Scene s;
    engine::GameObject* left = s.world.CreateObject("Left");
    left->transform().SetPosition({-4, 0, 0});
    engine::GameObject* right = s.world.CreateObject("Right");
    right->transform().SetPosition({4, 0, 0});
    right->transform().SetEulerAngles({0, 90, 0});
    auto* copies = s.world.CreateObject("Copies")->AddComponent<engine::InstancedMeshRenderer>("border");
    copies->material().ShareMainTextureOffset(nullptr);
    copies->material().SetMainTextureOffset({0.5f, 0});
    copies->Resize(70);
    copies->Place(0, {&left->transform(), {1, 0, 0}});
    // Placed but not shown yet, so it must stay out of the first build.
    copies->Place(1, {&left->transform(), {0, 0, 1}});
    copies->Place(69, {&right->transform(), {0, 0, 2}});
    copies->SetShown(0, true);
    copies->SetShown(69, true);
    copies->SetColor(69, {0, 1, 0, 1});
    const auto origins = [&s] {
        std::vector<Vector3> at;
        for (const Instance& i : s.Batch("border")) at.push_back({i.row[0][3], i.row[1][3], i.row[2][3]});
        return at;
    };
    std::vector<Vector3> at = origins();
    ASSERT_EQ(at.size(), 2u);
    // The left anchor stands at x -4 and the copy is 1 along its x axis, which gives -3.
    EXPECT_NEAR(at[0].x, -3, 1e-5f);
    EXPECT_NEAR(at[1].x, 6, 1e-5f);  // two ahead of a transform turned to face +x
    EXPECT_NEAR(at[1].z, 0, 1e-5f);
    const auto& drawn = s.list.batches().at(static_cast<size_t>(s.library.Resolve("border")));
    // The batch holds only drawn copies, so copy 69 is at index 1 here.
    EXPECT_EQ(drawn[1].color[0][1], 1);
    EXPECT_EQ(drawn[1].params[2], 0.5f);

    // Copies 0 and 1 are now both shown, but their anchor is inactive, so copy 69 alone remains.
    left->SetActive(false);
    copies->SetShown(1, true);
    at = origins();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].x, 6, 1e-5f);
    // Switching off the object that carries the renderer removes its copies even though their
    // anchor is still active.
    copies->gameObject().SetActive(false);
    EXPECT_TRUE(origins().empty());
}

TEST(DrawList, ShowsAUnitsBarOnlyOnceItIsHurt) {
    Scene s;
    auto* bar = s.world.CreateObject("HealthBar")->AddComponent<game::HealthBar>();
    bar->maxValue = 10;
    bar->value = 10;
    EXPECT_TRUE(s.Batch("_health_bar").empty());
    // The filled share is the value over the maximum, 4 / 10 = 0.4.
    bar->value = 4;
    const auto& bars = s.Batch("_health_bar");
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_FLOAT_EQ(bars[0].params[0], 0.4f);
}

// The game sets the animator's parameters by name and the rig reads them by name: a unit's
// state shows as its pose, and a board figure stands on its stand in its own idle.
TEST(DrawList, TheGamesAnimatorParametersPickTheRigsPoses) {
    Scene s;
    engine::GameObject* body = s.world.CreateObject("Body");
    body->AddComponent<engine::MeshRenderer>("stickman");
    auto* animation = body->AddComponent<game::UnitAnimatorController>();
    animation->animator = body->AddComponent<engine::Animator>();
    const std::pair<game::UnitState, StickmanParts::Pose> poses[] = {
        {game::UnitState::Move, StickmanParts::Run},
        {game::UnitState::Looking, StickmanParts::LookAround},
        {game::UnitState::Happy, StickmanParts::Victory},
        {game::UnitState::Battle, StickmanParts::Idle}};
    for (auto [state, pose] : poses) {
        animation->SetAnimation(state);
        const auto& figures = s.Batch("stickman");
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(figures[0].params[0], static_cast<float>(pose)) << static_cast<int>(state);
    }
    body->SetActive(false);
    s.world.Instantiate(game::UnitPedestalTemplate::Make(game::UnitType::Tank));
    const auto& figures = s.Batch("stickman");
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].params[2], static_cast<float>(game::UnitType::Tank)) << "its idle animation";
    EXPECT_TRUE(static_cast<uint32_t>(figures[0].params[3]) & 1u << StickmanParts::kStandItem);
}

// A phone's screen with a large state in view: a soldier across the map still stands 12
// pixels tall, while one close by keeps its own size. Its height is taken along its own up:
// a board figure, upright before the camera that looks down on the map, is not a speck.
TEST(DrawList, MapSoldiersNeverShrinkToSpecksOnAPhone) {
    const struct {
        float distance;
        bool facing;
        bool grows;
    } cases[] = {{14, false, false}, {140, false, true}, {14, true, false}};
    for (const auto& c : cases) {
        Scene s;
        // Looking down at 45 degrees on a soldier at the origin, or straight down on one
        // that leans over to stand up on the screen.
        s.camera->transform().SetPosition(c.facing ? Vector3{0, c.distance, 0}
                                                   : Vector3{0, 1, -1} * (c.distance * 0.7071f));
        s.camera->transform().SetEulerAngles({c.facing ? 90.0f : 45.0f, 0, 0});
        const CameraMatrices phone = CameraMatrices::Of(*s.camera, 360, 780);
        auto* unit = s.world.CreateObject("Unit")->AddComponent<engine::MeshRenderer>("stickman");
        if (c.facing) unit->transform().SetEulerAngles({90, 0, 0});
        s.list.Build(s.world, phone);
        const auto& batch = s.list.batches().at(static_cast<size_t>(s.library.Resolve("stickman")));
        ASSERT_EQ(batch.size(), 1u);
        const Vector3 up{batch[0].row[0][1], batch[0].row[1][1], batch[0].row[2][1]};
        EXPECT_GE(phone.ScreenRise(Vector3::zero(), up * 1.98f), 12.0f) << c.distance;
        EXPECT_EQ(up.magnitude() > 1.01f, c.grows) << c.distance;
    }
}

// The first soldiers of a level on a 360 x 780 phone, the map framed big in its band: each
// stands at least 12 pixels tall, whether it grew to it or was framed that big.
TEST(DrawList, TheFirstSoldiersOfALevelStandTwelvePixelsTallOnASmallPhone) {
    scene_test::TestWorld t(1, false, 360, 780);
    t.LoadRecords();
    t.frame();
    game::StateGenerator::CreateStateAction.Raise(game::StateType::WA);
    game::GameManager::LevelStartAction.Raise();
    t.advance(2.4);
    // A troop out of each base, as the first drop and the enemy's first wave bring them.
    for (game::BaseController* base : {t.registry().UnionBase(), t.registry().EnemyBase()})
        game::UnitsController::SpawnUnitAction.Raise(3, &base->transform(), game::UnitType::Easy,
                                                     base->GroupingType());
    t.advance(1);
    ModelLibrary library;
    DrawList list{library};
    const CameraMatrices phone = CameraMatrices::Of(*t.scene().camera, 360, 780);
    list.Build(t.world(), phone);
    const auto& soldiers = list.batches().at(static_cast<size_t>(library.Resolve("stickman")));
    ASSERT_GT(soldiers.size(), 4u) << "the board's figures and the first soldiers";
    for (const Instance& s : soldiers) {
        const Vector3 feet{s.row[0][3], s.row[1][3], s.row[2][3]};
        const Vector3 up{s.row[0][1], s.row[1][1], s.row[2][1]};
        EXPECT_GE(phone.ScreenRise(feet, feet + up * 1.98f), 12.0f);
    }
}

// Every figure stands out from every cell it can stand on: one of its two rings reads at
// 3:1 against each faction's colour and against the unclaimed ground.
TEST(OutlineRings, OneRingReadsOnEveryCellColour) {
    game::GroupingStorage factions;
    std::string error;
    ASSERT_TRUE(factions.LoadFromFile(testing_support::ContentPath("factions.json"), error)) << error;
    std::vector<engine::Color> cells{game::HexCellTemplate::kDefaultColor};
    for (const game::Grouping& g : factions.GetGroupingList()) cells.push_back(g.Color());
    for (const engine::Color& cell : cells)
        EXPECT_GE(std::max(game::Contrast::Ratio(OutlineRings::kOuterColor, cell),
                           game::Contrast::Ratio(OutlineRings::kInnerColor, cell)),
                  3.0f)
            << cell.r << " " << cell.g << " " << cell.b;
}

// Projects points by hand through the matrix and compares them with the camera's own screen
// position, in perspective and orthographic mode.
TEST(CameraMatrices, ProjectWhereTheCameraSaysPointsAre) {
    Scene s;
    for (bool ortho : {false, true}) {
        s.camera->SetOrthographic(ortho);
        s.camera->SetOrthographicSize(12);
        const CameraMatrices m = CameraMatrices::Of(*s.camera, 540, 960);
        for (Vector3 p : {Vector3{0, 0, 5}, Vector3{4, 1, 12}, Vector3{-6, -2, 20}}) {
            const Vector3 want = s.camera->WorldToScreenPoint(p);
            float clip[4];
            // Multiplies the matrix by the point with a fourth coordinate of 1.
            for (int r = 0; r < 4; ++r)
                clip[r] = m.viewProjection.at(r, 0) * p.x + m.viewProjection.at(r, 1) * p.y +
                          m.viewProjection.at(r, 2) * p.z + m.viewProjection.at(r, 3);
            // Dividing by the fourth value gives -1 to 1, which is stretched over the width: 0
            // lands on pixel 270 of 540. The height works the same way, without a flip.
            EXPECT_NEAR((clip[0] / clip[3] + 1) * 0.5f * 540, want.x, 0.05f) << ortho;
            EXPECT_NEAR((clip[1] / clip[3] + 1) * 0.5f * 960, want.y, 0.05f) << ortho;
        }
    }
}

}  // namespace
}  // namespace render
