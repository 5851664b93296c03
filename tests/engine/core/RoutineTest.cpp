/*
 * Runs coroutines on components and checks when they resume, what ends them and how evenly a
 * repeating one can beat. A routine runs at once up to its first co_await, and after that it moves
 * on only while the world is stepped. The components note a clock reading or raise a counter
 * around each wait, and the tests compare those with the frames they stepped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace {
using engine::Routine;
using engine::World;

struct Runner : engine::Component {
    std::vector<float> gameMarks, realMarks;
    int frames = 0;
    bool finished = false;

    Routine GameWaits(int n, float s) {
        for (int i = 0; i < n; ++i) {
            co_await engine::WaitForSeconds{s};
            // Stamped with real time although the wait is on the game clock, so the stretch from
            // the time scale becomes visible: at half speed, 1 s waits end at 2 and 4.
            gameMarks.push_back(world().time().unscaledTime());
        }
        finished = true;
    }
    Routine RealWaits(int n, float s) {
        for (int i = 0; i < n; ++i) {
            co_await engine::WaitForSecondsRealtime{s};
            realMarks.push_back(world().time().unscaledTime());
        }
    }
    Routine CountFrames() {
        for (;;) {
            // Counts before waiting, so starting the routine already gives 1 and each later frame
            // adds one. The loop never ends by itself.
            ++frames;
            co_await engine::NextFrame{};
        }
    }
};

// Members are initialised in the order declared: the object needs the world, and the runner needs
// the object.
struct Fixture : ::testing::Test {
    World world;
    engine::GameObject* go = world.CreateObject("runner");
    Runner* r = go->AddComponent<Runner>();
};

using Routines = Fixture;

TEST_F(Routines, GameWaitsStretchWithTimeScaleRealWaitsDoNot) {
    world.time().SetTimeScale(0.5f);
    r->StartRoutine(r->GameWaits(2, 1.0f));
    r->StartRoutine(r->RealWaits(2, 1.0f));
    // The second game wait ends at 4.0 real seconds; the extra 0.05 leaves one frame to spare for
    // rounding.
    world.Advance(4.05, 0.05f);
    ASSERT_EQ(r->gameMarks.size(), 2u);
    EXPECT_NEAR(r->gameMarks[0], 2.0f, 1e-3);
    EXPECT_NEAR(r->gameMarks[1], 4.0f, 1e-3);
    ASSERT_EQ(r->realMarks.size(), 2u);
    EXPECT_NEAR(r->realMarks[0], 1.0f, 1e-3);
    EXPECT_NEAR(r->realMarks[1], 2.0f, 1e-3);
}

TEST_F(Routines, RunsAtOnceToFirstWaitAndZeroWaitLastsOneFrame) {
    auto h = r->StartRoutine(r->CountFrames());
    EXPECT_EQ(r->frames, 1) << "runs synchronously up to the first wait";
    EXPECT_TRUE(r->IsRoutineRunning(h));
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(r->frames, 3);

    r->StartRoutine(r->GameWaits(1, -4.0f));  // a negative pause ends at the next frame
    // Even a wait that is already over suspends, so nothing is recorded inside StartRoutine.
    EXPECT_TRUE(r->gameMarks.empty());
    world.Step(0.1f);
    EXPECT_EQ(r->gameMarks.size(), 1u);
}

TEST_F(Routines, StopOneStopAllAndDeactivation) {
    auto counting = r->StartRoutine(r->CountFrames());
    auto waiting = r->StartRoutine(r->GameWaits(5, 1.0f));
    r->StopRoutine(counting);
    world.Step(0.1f);
    EXPECT_EQ(r->frames, 1);
    EXPECT_FALSE(r->IsRoutineRunning(counting));
    EXPECT_TRUE(r->IsRoutineRunning(waiting));

    r->SetEnabled(false);  // disabling the component alone keeps its routines
    EXPECT_TRUE(r->IsRoutineRunning(waiting));
    r->SetEnabled(true);

    go->SetActive(false);
    EXPECT_FALSE(r->IsRoutineRunning(waiting));
    go->SetActive(true);
    // Long enough for all five 1 s waits to have ended, so the empty marks show that reactivating
    // does not revive a stopped routine.
    world.Advance(6.0);
    EXPECT_TRUE(r->gameMarks.empty());

    go->SetActive(false);
    EXPECT_FALSE(r->StartRoutine(r->CountFrames()).valid()) << "inactive objects start nothing";
    go->SetActive(true);
    r->StartRoutine(r->CountFrames());
    r->StartRoutine(r->GameWaits(1, 10));
    EXPECT_EQ(world.routines().activeCount(), 2u);
    r->StopAllRoutines();
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

struct SelfStopper : engine::Component {
    engine::RoutineHandle self;
    int ticks = 0;
    Routine Loop() {
        for (;;) {
            // The routine is still executing when it stops itself, so its frame can't be destroyed
            // during this call; it runs on to the co_await and is not resumed. The handle is set
            // by then: the first tick runs inside StartRoutine, before self is assigned, but the
            // third comes two frames later.
            if (++ticks == 3) StopRoutine(self);
            co_await engine::NextFrame{};
        }
    }
};

TEST(RoutineEdges, StoppingItselfAndWaitUntil) {
    World world;
    auto* s = world.CreateObject("s")->AddComponent<SelfStopper>();
    s->self = s->StartRoutine(s->Loop());
    world.Advance(1.0);
    EXPECT_EQ(s->ticks, 3);
    EXPECT_EQ(world.routines().activeCount(), 0u);

    bool flag = false;
    int resumed = 0;
    // The coroutine reaches its captures through the lambda object, so the lambda must stay alive
    // until the routine ends. A temporary lambda would leave them dangling at the first resume.
    auto wait = [&]() -> Routine {
        co_await engine::WaitUntil{[&] { return flag; }};
        ++resumed;
    };
    s->StartRoutine(wait());
    world.Advance(0.5);
    EXPECT_EQ(resumed, 0);
    flag = true;
    world.Step(1.0f / 60);
    EXPECT_EQ(resumed, 1);
}

TEST(RoutineEdges, WakeInOrderTheWaitsWereEntered) {
    World world;
    auto* c = world.CreateObject("c")->AddComponent<Runner>();
    std::vector<int> order;
    auto tagged = [&](int id, float s) -> Routine {
        co_await engine::WaitForSeconds{s};
        order.push_back(id);
    };
    c->StartRoutine(tagged(1, 0.5f));
    c->StartRoutine(tagged(2, 0.1f));
    c->StartRoutine(tagged(3, 0.5f));
    // One long frame ends all three waits together. The 0.1 s wait still wakes second, because
    // order follows entry and not deadline.
    world.Step(1.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace

namespace {
struct Paced : engine::Component {
    int beats = 0;
    Routine Beat(float interval) {
        // Lives in the coroutine's frame, so it keeps its state from one beat to the next.
        engine::RealtimeCadence cadence;
        for (;;) {
            co_await cadence.Next(world().time().unscaledTimeAsDouble(), interval);
            ++beats;
        }
    }
    Routine PlainWaits(float interval) {
        for (;;) {
            co_await engine::WaitForSecondsRealtime{interval};
            ++beats;
        }
    }
};

int BeatsInTenSecondsAndABit(int fps, float interval, bool cadence) {
    World world;
    Paced* p = world.CreateObject("paced")->AddComponent<Paced>();
    p->StartRoutine(cadence ? p->Beat(interval) : p->PlainWaits(interval));
    // Steps about 10.1 s, so a beat due at exactly 10 s is not lost to rounding. The division is
    // whole: 15 fps gives 151 frames, 144 fps gives 1454.
    for (int i = 0; i < fps * 101 / 10; ++i) world.Step(1.0f / static_cast<float>(fps));
    return p->beats;
}
}  // namespace

// A loop paced by a cadence acts as often per second at any frame rate; one that waits
// afresh after each action is stretched to whole frames, less often at low frame rates.
TEST(RealtimeCadence, KeepsItsBeatsPerSecondAtAnyFrameRate) {
    struct Case {
        float interval;
        int beats;
    };
    // The counts are the whole intervals that fit the run: 28 beats of 0.35 s end at 9.8 s, and a
    // 29th would fall at 10.15 s, just outside.
    for (const Case c : {Case{0.25f, 40}, Case{0.35f, 28}, Case{0.6f, 16}, Case{0.7f, 14}, Case{2.0f, 5}}) {
        for (int fps : {15, 30, 60, 144})
            EXPECT_EQ(BeatsInTenSecondsAndABit(fps, c.interval, true), c.beats) << c.interval << " s at " << fps << " fps";
    }
    // At 60 fps, 0.25 s is exactly 15 frames, so plain waits lose nothing: 606 / 15 gives 40. At
    // 30 fps it is 7.5 frames, rounded up to 8, and 303 / 8 gives 37.
    EXPECT_EQ(BeatsInTenSecondsAndABit(60, 0.25f, false), 40);
    EXPECT_EQ(BeatsInTenSecondsAndABit(30, 0.25f, false), 37) << "8 frames a beat without the cadence";
}

// A pause shorter than a frame beats once a frame, and a stall is not made up with a burst.
TEST(RealtimeCadence, NeverBeatsTwiceInAFrame) {
    World world;
    Paced* p = world.CreateObject("paced")->AddComponent<Paced>();
    p->StartRoutine(p->Beat(0.01f));
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 30.0f);
    EXPECT_EQ(p->beats, 30);
    // The stall spans 200 intervals of 0.01 s but adds one beat; the normal frame after it adds
    // one more, making 32.
    world.Step(2.0f);
    world.Step(1.0f / 30.0f);
    EXPECT_EQ(p->beats, 32);
}
