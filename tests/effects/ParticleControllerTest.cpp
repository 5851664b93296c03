/*
 * Drives the particle effect pool through its static channels and inspects the objects it makes. A
 * request takes the first free effect of the wanted type or, if none is free, adds one under the
 * controller. An effect stays busy for the duration in its template and can then be reused. Time
 * moves only when a test calls Advance, so a test decides which effects are busy when the next
 * request comes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "effects/ParticleController.h"
#include "effects/ParticleObject.h"
#include "effects/ParticleTemplates.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"

namespace {
using engine::Color;
using engine::Vector3;
using game::ParticleController;
using game::ParticleObject;
using game::ParticleType;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPaintSeconds = 1.0f;
constexpr float kDeathSeconds = 0.5f;

// A headless world with the effect pool and two templates: CellPaint and UnitDestroy.
class ParticleControllerTest : public ::testing::Test {
protected:
    ParticleControllerTest() {
        // Must come before the scene is loaded: it drops listeners left over from earlier tests,
        // and afterwards it would drop the new controller's own.
        engine::ChannelBase::ClearAll();
        game::ParticleTemplates catalogue;
        catalogue.effects = {{ParticleType::CellPaint, kPaintSeconds, 12, Color::white(), "particle_splash"},
                             {ParticleType::UnitDestroy, kDeathSeconds, 8, Color::red(), "particle_burst"}};
        world->LoadScene([&](engine::World& w) {
            controller = w.CreateObject("Particles")->AddComponent<ParticleController>();
            // The catalogue is a local that ends with this constructor, so the prefabs have to
            // work without it.
            controller->particlePrefab = catalogue.MakePrefabs();
        });
    }

    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    static void Paint(Vector3 at, Color color) {
        ParticleController::PlayParticleWitColorAction.Raise(at, ParticleType::CellPaint, color);
    }
    static void Death(Vector3 at) {
        ParticleController::PlayParticleAction.Raise(at, ParticleType::UnitDestroy);
    }
    // at() throws on a missing index, so a pool smaller than expected fails the test and does not
    // read past the end.
    ParticleObject* Effect(size_t i) const { return controller->particleObjects.at(i); }
    static Color TintOf(const ParticleObject* e) {
        return e->ParticleSystemRenderer()->material().GetColor("_Color");
    }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(3);
    ParticleController* controller = nullptr;
};

TEST_F(ParticleControllerTest, TwoPaintsInOneFrameMakeTwoEffectsThatAreBothReusedLater) {
    Paint({1, 0, 2}, Color::white());
    Paint({3, 0, 4}, Color::white());
    ASSERT_EQ(controller->particleObjects.size(), 2u);
    ParticleObject* first = Effect(0);
    ParticleObject* second = Effect(1);
    for (const ParticleObject* e : {first, second}) {
        EXPECT_EQ(e->transform().parent(), &controller->transform());
        EXPECT_TRUE(e->IsBusy());
        EXPECT_TRUE(e->particleSystem->isPlaying());
    }
    EXPECT_EQ(first->transform().position(), (Vector3{1, 0, 2}));
    EXPECT_EQ(second->transform().position(), (Vector3{3, 0, 4}));

    // The extra frame makes sure the release timer has fallen due, even if rounding puts the last
    // step just short of the full second.
    Advance(kPaintSeconds + kFrame);
    EXPECT_FALSE(first->IsBusy());
    EXPECT_FALSE(second->IsBusy());
    // Freed, not put away: the object stays active for its next request.
    EXPECT_TRUE(first->gameObject().activeSelf());

    Paint({5, 0, 6}, Color::white());
    Paint({7, 0, 8}, Color::white());
    // Four requests in all, yet still two objects: both were free, so neither paint had to make a
    // new one.
    ASSERT_EQ(controller->particleObjects.size(), 2u);
    EXPECT_EQ(Effect(0), first);
    EXPECT_EQ(first->transform().position(), (Vector3{5, 0, 6}));
    EXPECT_EQ(second->transform().position(), (Vector3{7, 0, 8}));
    EXPECT_TRUE(first->IsBusy() && second->IsBusy());
}

TEST_F(ParticleControllerTest, AnEffectStillWithinItsDurationMakesASecondAndTheFirstFreeOneIsTakenAfter) {
    // The first effect runs from 0 to 0.5 s, the second from 0.3 to 0.8 s. The third request comes
    // at 0.55 s, between the two ends, and its own position shows which object was taken.
    Death({});
    Advance(0.3);
    Death({});
    ASSERT_EQ(controller->particleObjects.size(), 2u);
    Advance(0.25);  // the first is free, the second still busy
    Death({9, 0, 9});
    ASSERT_EQ(controller->particleObjects.size(), 2u);
    EXPECT_EQ(Effect(0)->transform().position(), (Vector3{9, 0, 9}));
    EXPECT_TRUE(Effect(0)->IsBusy());

    // Free effects of another type are no use to a paint.
    Advance(1.0);
    Paint({}, Color::white());
    // At 1.55 s both UnitDestroy effects are free again, the later one since 1.05 s. The pool
    // grows all the same, so the type alone must have ruled them out.
    ASSERT_EQ(controller->particleObjects.size(), 3u);
    EXPECT_EQ(Effect(2)->Type(), ParticleType::CellPaint);
}

TEST_F(ParticleControllerTest, ATintColoursOnlyItsOwnEffectAndAnUntintedRequestKeepsTheLastTint) {
    const Color blue{0, 0, 1, 1};
    Paint({}, Color::red());
    Paint({}, blue);
    // Both effects come from one template. If they shared a material, the second paint would have
    // turned this one blue as well.
    EXPECT_EQ(TintOf(Effect(0)), Color::red());
    EXPECT_EQ(TintOf(Effect(1)), blue);

    Advance(kPaintSeconds + kFrame);
    // This channel carries no colour, so the reused effect keeps the red from its last paint and
    // does not return to the white of its template.
    ParticleController::PlayParticleAction.Raise({}, ParticleType::CellPaint);
    EXPECT_TRUE(Effect(0)->IsBusy());
    EXPECT_EQ(TintOf(Effect(0)), Color::red());
}

TEST_F(ParticleControllerTest, TheReleaseTimerRunsOnTheRealClock) {
    // At scale 0 game time stands still. A timer that counted scaled time would never run out, and
    // the effect would stay busy for good.
    world->time().SetTimeScale(0);
    Death({});
    Advance(kDeathSeconds + kFrame);
    EXPECT_FALSE(Effect(0)->IsBusy());
}

TEST_F(ParticleControllerTest, ATypeWithoutATemplatePlaysNothing) {
    // One request on each channel, since both have to cope with a type that has no template.
    ParticleController::PlayParticleAction.Raise({}, ParticleType::Coin);
    ParticleController::PlayParticleWitColorAction.Raise({}, ParticleType::Explosion, Color::red());
    EXPECT_TRUE(controller->particleObjects.empty());
    // Also rules out an object that was created under the controller but never entered in the
    // pool.
    EXPECT_EQ(controller->transform().childCount(), 0);
}

TEST_F(ParticleControllerTest, ADisabledControllerHearsNoRequests) {
    controller->SetEnabled(false);
    // A request made while the controller is off is lost, not kept for later: after switching on
    // again, one new request gives one effect, not two.
    Death({});
    EXPECT_TRUE(controller->particleObjects.empty());
    controller->SetEnabled(true);
    Death({});
    EXPECT_EQ(controller->particleObjects.size(), 1u);
}

}  // namespace
