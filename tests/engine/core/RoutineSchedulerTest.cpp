#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RoutineWheel.h"
#include "engine/World.h"

// When routines wake: on the first frame their wait is over, and those that wake on one
// frame in the order their waits were entered, whatever kind of wait and however long. The
// game's levels replay frame for frame only while this order holds.
namespace {
using engine::Routine;
using engine::World;

enum class Kind { Game, Real, Frame };
using Wakes = std::vector<std::pair<int, long>>;  // (routine id, frame it woke on), in order

struct Sleeper : engine::Component {
    Wakes* wakes = nullptr;
    Routine Once(int id, Kind kind, float seconds, std::function<void()> then = {}) {
        switch (kind) {
            case Kind::Game:
                co_await engine::WaitForSeconds{seconds};
                break;
            case Kind::Real:
                co_await engine::WaitForSecondsRealtime{seconds};
                break;
            case Kind::Frame:
                co_await engine::NextFrame{};
                break;
        }
        wakes->push_back({id, world().time().frameCount()});
        if (then) then();
    }
};

struct Wait {
    int id;
    int frame;  // entered in that frame's Update, before the frame's routines run
    Kind kind;
    float seconds;
};

// Starts each wait from its frame's Update.
struct Starter : Sleeper {
    std::vector<Wait> waits;
    void Update() override {
        for (const Wait& w : waits)
            if (w.frame == world().time().frameCount()) StartRoutine(Once(w.id, w.kind, w.seconds));
    }
};

std::vector<float> Frames(int n, float dt) {
    return std::vector<float>(static_cast<size_t>(n), dt);
}
std::vector<float> Then(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RoutineWakeOrder, WaitsEndingOnOneFrameWakeInTheOrderTheyWereEntered) {
    constexpr float q = 0.25f;  // frames of a quarter second: every clock value is exact
    constexpr float tick = 1.0f / 128;
    struct Case {
        const char* name;
        float timeScale;
        std::vector<float> frames;
        std::vector<Wait> waits;
        Wakes expected;
    };
    const Case cases[] = {
        {"every kind and length, ending together",
         1,
         Frames(8, q),
         {{1, 1, Kind::Game, 1.0f},
          {2, 2, Kind::Real, 0.75f},
          {3, 3, Kind::Game, 0.5f},
          {4, 4, Kind::Frame, 0},
          {5, 4, Kind::Game, 0},
          {6, 4, Kind::Real, -1},
          {7, 4, Kind::Game, 1.0f}},
         {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 8}}},
        {"waits longer than a turn of the wheel and a short one entered at the end",
         1,
         Frames(81, q),
         {{1, 1, Kind::Game, 20}, {2, 33, Kind::Real, 12}, {3, 80, Kind::Game, q}, {4, 80, Kind::Real, q}},
         {{1, 81}, {2, 81}, {3, 81}, {4, 81}}},
        {"one long frame passes several turns",
         1,
         {q, 30, q, 80},
         {{1, 1, Kind::Game, 25},
          {2, 1, Kind::Game, 100},
          {3, 1, Kind::Real, 9},
          {4, 1, Kind::Frame, 0},
          {5, 1, Kind::Game, 8},
          {6, 2, Kind::Game, 0.1f},
          {7, 2, Kind::Game, -5}},
         {{1, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {2, 4}}},
        {"game waits at half speed meet real ones",
         0.5f,
         Frames(6, q),
         {{1, 1, Kind::Game, 0.5f}, {2, 1, Kind::Real, 1}, {3, 3, Kind::Real, 0.5f}},
         {{1, 5}, {2, 5}, {3, 5}}},
        {"a stopped game clock holds its waits but for one of zero; the real clock runs on",
         0,
         Frames(8, q),
         {{1, 1, Kind::Game, q}, {2, 1, Kind::Real, q}, {3, 1, Kind::Frame, 0}, {4, 2, Kind::Game, 0}},
         {{2, 2}, {3, 2}, {4, 3}}},
        {"waits ending on a bucket's edge, within the clock slack and just past it",
         1,
         Frames(4, tick),
         {{1, 1, Kind::Game, tick},
          {2, 1, Kind::Game, tick - 1e-6f},
          {3, 1, Kind::Game, tick + 5e-6f},
          {4, 1, Kind::Game, tick + 2e-5f},
          {5, 2, Kind::Real, 0}},
         {{1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
        {"a crowd of the same wait beside a later, shorter one",
         1,
         Then(Frames(3, q), Frames(2, 0.5f)),
         {{1, 1, Kind::Game, 1},
          {2, 1, Kind::Game, 1},
          {3, 1, Kind::Game, 1},
          {4, 3, Kind::Real, 0.5f},
          {5, 3, Kind::Frame, 0}},
         {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}},
    };
    for (const Case& c : cases) {
        World world;
        world.time().SetTimeScale(c.timeScale);
        Wakes wakes;
        auto* s = world.CreateObject("starter")->AddComponent<Starter>();
        s->wakes = &wakes;
        s->waits = c.waits;
        for (float dt : c.frames) world.Step(dt);
        EXPECT_EQ(wakes, c.expected) << c.name;
    }
}

// A routine ended while its wait sits in the wheel never wakes, and the slot it leaves is
// not woken by the wait it left behind.
TEST(RoutineWakeOrder, RoutinesEndedWhileWaitingStayEnded) {
    enum class End { Handle, StopAll, Deactivate, DeactivateParent, ByEarlierWaker };
    struct WaitCase {
        Kind kind;
        float seconds;
        long wakeFrame;  // at frames of a quarter second
    };
    const WaitCase waits[] = {{Kind::Game, 0.5f, 2}, {Kind::Real, 10, 40}, {Kind::Frame, 0, 1}};
    for (End end : {End::Handle, End::StopAll, End::Deactivate, End::DeactivateParent, End::ByEarlierWaker}) {
        for (const WaitCase& w : waits) {
            World world;
            Wakes wakes;
            engine::GameObject* parent = world.CreateObject("parent");
            engine::GameObject* victimObject = world.CreateObject("victim", &parent->transform());
            auto* victim = victimObject->AddComponent<Sleeper>();
            auto* other = world.CreateObject("other")->AddComponent<Sleeper>();
            victim->wakes = other->wakes = &wakes;

            engine::RoutineHandle stopped;
            std::function<void()> stopIt;
            if (end == End::ByEarlierWaker)
                stopIt = [&] {
                    victim->StopRoutine(stopped);
                    other->StartRoutine(other->Once(4, Kind::Frame, 0));
                };
            other->StartRoutine(other->Once(1, w.kind, w.seconds, stopIt));
            stopped = victim->StartRoutine(victim->Once(2, w.kind, w.seconds));
            other->StartRoutine(other->Once(3, w.kind, w.seconds));
            ASSERT_TRUE(victim->IsRoutineRunning(stopped));
            switch (end) {
                case End::Handle:
                    victim->StopRoutine(stopped);
                    break;
                case End::StopAll:
                    victim->StopAllRoutines();
                    break;
                case End::Deactivate:
                    victimObject->SetActive(false);
                    break;
                case End::DeactivateParent:
                    parent->SetActive(false);
                    break;
                case End::ByEarlierWaker:
                    break;
            }
            // The freed slot goes to a routine that waits longer than the one it replaces.
            if (end != End::ByEarlierWaker) other->StartRoutine(other->Once(4, Kind::Game, w.seconds + 0.5f));
            for (int i = 0; i < 48; ++i) world.Step(0.25f);

            // The replacement waits half a second longer on the game clock.
            const long fourth =
                end == End::ByEarlierWaker ? w.wakeFrame + 1 : static_cast<long>(4 * w.seconds) + 2;
            const Wakes expected{{1, w.wakeFrame}, {3, w.wakeFrame}, {4, fourth}};
            EXPECT_EQ(wakes, expected)
                << "end " << static_cast<int>(end) << ", wait " << static_cast<int>(w.kind);
            EXPECT_FALSE(victim->IsRoutineRunning(stopped));
            EXPECT_EQ(world.routines().activeCount(), 0u);
        }
    }
}

}  // namespace

namespace {
struct Pausing : engine::Component {
    Routine Pause(float seconds) { co_await engine::WaitForSeconds{seconds}; }
};

// Kept outside the test's function: a routine the optimiser sees made and destroyed in one
// function may have its frame put on that function's stack, never reaching any pool.
Routine survivor;
}  // namespace

// Each world keeps its own routine frames: what one world's routines free, only its own
// next routines take again; and a routine made but never started may outlive its world.
TEST(RoutineFrames, ComeFromTheirOwnWorldsPool) {
    {
        World a, b;
        auto* pa = a.CreateObject("a")->AddComponent<Pausing>();
        auto* pb = b.CreateObject("b")->AddComponent<Pausing>();
        engine::RoutineFramePool& poolA = a.routines().framePool();
        engine::RoutineFramePool& poolB = b.routines().framePool();

        pa->StartRoutine(pa->Pause(1));
        pa->StartRoutine(pa->Pause(2));
        EXPECT_EQ(poolA.liveFrames(), 2u);
        EXPECT_EQ(poolB.liveFrames(), 0u);
        a.Advance(1.5);
        EXPECT_EQ(poolA.liveFrames(), 1u);
        // Under the sanitizers frames go back to the heap and none are kept.
        const size_t kept = poolA.keptFrames();
        EXPECT_LE(kept, 1u);
        pb->StartRoutine(pb->Pause(1));
        EXPECT_EQ(poolA.keptFrames(), kept) << "another world's routine takes nothing from this pool";
        pa->StartRoutine(pa->Pause(1));
        EXPECT_EQ(poolA.keptFrames(), 0u);
        EXPECT_EQ(poolA.liveFrames(), 2u);

        bool ran = false;
        auto loose = [&]() -> Routine {
            ran = true;
            co_return;
        };
        pa->StartRoutine(loose());  // not a component's own routine: a frame of the heap
        EXPECT_TRUE(ran);
        EXPECT_EQ(poolA.liveFrames(), 2u);

        survivor = pa->Pause(3);
        EXPECT_EQ(poolA.liveFrames(), 3u);
    }
    survivor = {};  // frees its frame after the world and its pool are gone
}

// The wheel against the plain rule it stands for: on each frame, every wait that is over
// (within the slack) and was entered on an earlier frame, none other. Frames of every length
// (none, a few ms, a stall past several turns of the ring) and waits of every length, with
// waits entered both between frames and on the frame they are collected.
TEST(RoutineWheel, FindsExactlyTheWaitsThatAreOver) {
    struct Entry {
        double wake;
        uint64_t seq;
        long frame;
    };
    std::mt19937 rng(16);
    const float lengths[] = {-1, 0, 1e-6f, 1.0f / 128, 1.0f / 60, 0.1f, 0.5f, 1, 7.99f, 8, 8.01f, 20, 300};
    const double frames[] = {0, 1.0 / 60, 1.0 / 30, 0.3, 9, 30};
    constexpr double kSlack = 1e-5;
    engine::RoutineWheel wheel;
    std::vector<Entry> model;
    uint64_t seq = 0;
    double now = 0;
    for (long frame = 1; frame <= 3000; ++frame) {
        now += frames[rng() % 10 < 8 ? 1 : rng() % std::size(frames)];
        for (int side = 0; side < 2; ++side) {  // between frames, then within this one
            const long enteredOn = frame - 1 + side;
            for (unsigned i = rng() % 4; i > 0; --i) {
                const double wake = now + lengths[rng() % std::size(lengths)];
                ++seq;
                wheel.Add(wake, seq, static_cast<uint32_t>(seq), enteredOn);
                model.push_back({wake, seq, enteredOn});
            }
        }
        std::vector<engine::RoutineWake> due;
        wheel.Collect(now, kSlack, frame, due);
        std::vector<uint64_t> got, expected;
        for (const auto& d : due) got.push_back(d.seq);
        std::sort(got.begin(), got.end());
        std::erase_if(model, [&](const Entry& e) {
            const bool over = e.wake <= now + kSlack && e.frame < frame;
            if (over) expected.push_back(e.seq);
            return over;
        });
        ASSERT_EQ(got, expected) << "frame " << frame;
        ASSERT_EQ(wheel.size(), model.size());
    }
}
