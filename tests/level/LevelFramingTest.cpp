#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "bases/BaseController.h"
#include "core/DependencyContainer.h"
#include "core/Enums.h"
#include "core/ScreenLayout.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "level/LevelFraming.h"
#include "level/StateGenerator.h"
#include "scene/TestWorld.h"

namespace {
using engine::Vector2;
using engine::Vector3;
using game::ScreenLayout;
using game::StateGenerator;
using game::StateType;

struct Screen {
    int width, height;
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }
};

class LevelFramingOn : public ::testing::TestWithParam<Screen> {};

// Where a world point shows, as fractions of the screen from its bottom-left corner.
Vector2 Seen(const engine::Camera& camera, const engine::Screen& screen, Vector3 p) {
    // The projection answers in pixels; dividing by the screen size lets one set of limits serve
    // every resolution.
    const Vector3 s = camera.WorldToScreenPoint(p);
    return {s.x / static_cast<float>(screen.width), s.y / static_cast<float>(screen.height)};
}

bool InBand(Vector2 at) {
    return at.y > ScreenLayout::kMapBottom - 0.01f && at.y < ScreenLayout::kMapTop + 0.01f && at.x > 0.02f &&
           at.x < 0.98f;
}

// The state is centred in the map's band and fills most of it in height, on a phone much
// taller than the layout's screen too, where it is then wider than the screen; the player's
// own base is in the first frame and the enemy's is a pan away at most.
TEST_P(LevelFramingOn, EveryStateFillsTheMapsBandWithTheOwnBaseInSightAndTheOtherInReach) {
    scene_test::TestWorld t(1, false, GetParam().width, GetParam().height);
    const bool tall = GetParam().height * 10 >= GetParam().width * 21;
    t.LoadRecords();
    t.frame();
    const engine::Camera& camera = *t.scene().camera;
    StateGenerator& generator = *t.scene().stateGenerator;
    for (int i = 0; i < static_cast<int>(StateType::WY) + 1; ++i) {
        const auto state = static_cast<StateType>(i);
        StateGenerator::CreateStateAction.Raise(state);
        // The bases land after 2.3 s; the camera has long reached its follow point by 4 s.
        t.advance(4);
        const engine::GameObject* sight = generator.CurrencyStateSight();
        ASSERT_TRUE(sight);
        float low = 1, high = 0;
        for (Vector3 v : sight->GetComponent<engine::MeshRenderer>()->mesh()->vertices) {
            const float y = Seen(camera, t.world().screen(), sight->transform().TransformPoint(v)).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        const float band = ScreenLayout::kMapTop - ScreenLayout::kMapBottom;
        EXPECT_GE((high - low) / band, tall ? generator.framingMinFill - 0.02f : 0.5f)
            << game::ToString(state);
        EXPECT_NEAR(low - ScreenLayout::kMapBottom, ScreenLayout::kMapTop - high, 0.02f)
            << game::ToString(state);

        game::BaseController* own = t.registry().UnionBase();
        game::BaseController* enemy = t.registry().EnemyBase();
        ASSERT_TRUE(own && enemy);
        EXPECT_TRUE(InBand(Seen(camera, t.world().screen(), own->transform().position())))
            << game::ToString(state);
        // A pan by the way from one base to the other, as far as the limits let it go,
        // brings the enemy's base into the band.
        const Vector3 way = enemy->transform().position() - own->transform().position();
        generator.MoveCameraTarget(Vector2{way.x, way.z} * (1 / StateGenerator::kPanSpeed));
        t.advance(3);
        const Vector2 seen = Seen(camera, t.world().screen(), enemy->transform().position());
        EXPECT_TRUE(InBand(seen)) << game::ToString(state) << " " << seen.x << "," << seen.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Portrait, LevelFramingOn,
                         ::testing::Values(Screen{1080, 1920}, Screen{540, 960}, Screen{360, 780},
                                           Screen{1080, 2340}, Screen{1080, 2520}, Screen{768, 1024}));

TEST(LevelFraming, ARectangleThatFitsFillsTheBandAndStaysCentred) {
    game::LevelFraming framing;
    const Vector2 min{0, 0}, max{10, 30};
    const Vector3 at = framing.CameraFor(min, max);
    EXPECT_FLOAT_EQ(at.x, 5);
    // Seen from there, the near edge sits on the band's bottom and the far edge on its top.
    engine::World world(1);
    world.screen().width = 900;
    world.screen().height = 1600;
    auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->transform().SetPosition(at);
    // The position fits only the pitch it was worked out for, so the camera must be given the same
    // one.
    camera->transform().SetEulerAngles({framing.pitch, 0, 0});
    EXPECT_NEAR(Seen(*camera, world.screen(), {5, 0, 0}).y, framing.bottom, 1e-3f);
    EXPECT_NEAR(Seen(*camera, world.screen(), {5, 0, 30}).y, framing.top, 1e-3f);
    // Halfway up the band on screen is not halfway along the ground, because perspective shortens
    // the far part; BandCentre must allow for that.
    const Vector3 centre = framing.BandCentre(at);
    EXPECT_NEAR(Seen(*camera, world.screen(), centre).y, (framing.bottom + framing.top) * 0.5f, 1e-3f);
}

TEST(LevelFraming, AWideRectangleBacksTheCameraOffUntilItsCornersAreInside) {
    game::LevelFraming framing;
    const Vector2 min{0, 0}, max{60, 20};
    const Vector3 at = framing.CameraFor(min, max);
    engine::World world(1);
    world.screen().width = 900;
    world.screen().height = 1600;
    auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->transform().SetPosition(at);
    camera->transform().SetEulerAngles({framing.pitch, 0, 0});
    float widest = 0;
    for (float x : {min.x, max.x})
        for (float z : {min.y, max.y}) {
            const Vector2 s = Seen(*camera, world.screen(), {x, 0, z});
            EXPECT_GE(s.x, framing.side - 1e-3f);
            EXPECT_LE(s.x, 1 - framing.side + 1e-3f);
            EXPECT_GE(s.y, framing.bottom - 1e-3f);
            EXPECT_LE(s.y, framing.top + 1e-3f);
            widest = std::max(widest, std::fabs(s.x - 0.5f));
        }
    // The corners may come up to side from the edge, which is 0.5 - side from the middle; a
    // smaller value would mean that the camera stood too far back.
    EXPECT_NEAR(widest, 0.5f - framing.side, 1e-3f) << "no further back than it needs";
}

class LevelPan : public ::testing::Test {
public:
    LevelPan() : t(1, true, 540, 960) {}
    Vector3 GroundUnder(Vector2 screen) {
        const engine::Ray ray = t.scene().camera->ScreenPointToRay({screen.x, screen.y, 0});
        // The ray meets y = 0 where origin.y + t * direction.y = 0, hence t = -origin.y /
        // direction.y. From a height of 20 with direction.y = -0.5 that is t = 40. The ray must
        // not be level.
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    }
    // A frame follows each input event, so the game sees a press, a series of moves and a release
    // rather than one jump. With steps below 1 there would be no moves at all.
    void Drag(Vector2 from, Vector2 to, int steps) {
        t.world().input().PointerDown(from);
        t.frame();
        for (int i = 1; i <= steps; ++i) {
            t.world().input().PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            t.frame();
        }
        t.world().input().PointerUp(to);
        t.frame();
    }
    scene_test::TestWorld t;
};

TEST_F(LevelPan, TheGroundUnderTheFingerStaysUnderIt) {
    ASSERT_TRUE(t.PlayFromMenu());
    t.advance(2);
    struct Case {
        Vector2 from, to;
    };
    // Small drags in the middle of the map, well inside the pan limits, every way.
    const Case cases[] = {{{270, 500}, {330, 540}}, {{300, 560}, {240, 500}}, {{270, 520}, {270, 470}}};
    for (const Case& c : cases) {
        const Vector3 grabbed = GroundUnder(c.from);
        Drag(c.from, c.to, 6);
        t.advance(3);
        const Vector3 now = GroundUnder(c.to);
        EXPECT_NEAR(now.x, grabbed.x, 0.3f) << c.from.x << "," << c.from.y;
        EXPECT_NEAR(now.z, grabbed.z, 0.3f) << c.from.x << "," << c.from.y;
    }
}

TEST_F(LevelPan, PansStopWhereTheMiddleOfTheViewLeavesTheState) {
    ASSERT_TRUE(t.PlayFromMenu());
    StateGenerator* generator = t.scene().stateGenerator;
    const Vector2 lo = generator->PanMin(), hi = generator->PanMax();
    EXPECT_LT(lo.x, hi.x);
    EXPECT_LT(lo.y, hi.y);
    for (Vector2 pan : {Vector2{100, 100}, Vector2{-100, -100}, Vector2{100, -100}}) {
        generator->MoveCameraTarget(pan);
        const Vector3 p = generator->cameraPositionTarget->localPosition();
        EXPECT_FLOAT_EQ(p.x, pan.x > 0 ? hi.x : lo.x);
        EXPECT_FLOAT_EQ(p.z, pan.y > 0 ? hi.y : lo.y);
        // The middle of the map's band still looks at the rectangle of the state's cells.
        t.advance(3);
        const Vector3 look =
            GroundUnder({270, 960 * (ScreenLayout::kMapBottom + ScreenLayout::kMapTop) * 0.5f});
        const engine::GameObject* sight = generator->CurrencyStateSight();
        ASSERT_TRUE(sight);
        Vector3 a{1e9f, 0, 1e9f}, b{-1e9f, 0, -1e9f};
        for (Vector3 v : sight->GetComponent<engine::MeshRenderer>()->mesh()->vertices) {
            const Vector3 p = sight->transform().TransformPoint(v);
            a = {std::min(a.x, p.x), 0, std::min(a.z, p.z)};
            b = {std::max(b.x, p.x), 0, std::max(b.z, p.z)};
        }
        EXPECT_GE(look.x, std::min(a.x, b.x) - 2);
        EXPECT_LE(look.x, std::max(a.x, b.x) + 2);
        EXPECT_GE(look.z, std::min(a.z, b.z) - 2);
        EXPECT_LE(look.z, std::max(a.z, b.z) + 2);
    }
}

}  // namespace

namespace {
// A desktop window can change shape in the middle of a level: the camera widens for the new
// shape and the state is framed anew, so the player's base stays in sight.
TEST(LevelFramingResize, AWindowThatChangesShapeKeepsTheOwnBaseInTheBand) {
    scene_test::TestWorld t(1, false, 540, 960);
    t.LoadRecords();
    t.frame();
    StateGenerator::CreateStateAction.Raise(StateType::OR);
    t.advance(4);
    const float tall = t.scene().camera->fieldOfView();
    for (Screen s : {Screen{768, 1024}, Screen{360, 840}}) {
        t.world().screen().width = s.width;
        t.world().screen().height = s.height;
        t.advance(3);
        EXPECT_NEAR(t.scene().camera->fieldOfView(),
                    tall * (static_cast<float>(s.height) / s.width) / (960.0f / 540), 1e-3f);
        const Vector3 own = t.registry().UnionBase()->transform().position();
        EXPECT_TRUE(InBand(Seen(*t.scene().camera, t.world().screen(), own))) << s.width << "x" << s.height;
    }
}
}  // namespace
