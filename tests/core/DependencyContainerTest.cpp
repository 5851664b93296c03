/*
 * Checks the registry's paint setters, its hex counters and the Shuffle it offers. Setting paint
 * caps the value at twenty and may raise a spawn request on a static channel, so probes or
 * handlers are attached just before the call under test and the channels are cleared afterwards.
 * The shuffle tests treat the result as a permutation and follow it from position zero, which
 * proves the property for any seed without fixing an exact order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "board/PedestalController.h"
#include "core/ChannelProbe.h"
#include "core/DependencyContainer.h"
#include "engine/Channel.h"
#include "level/PaintGenerator.h"

namespace {
using game::DependencyContainer;
using testing_support::ChannelProbe;

struct PaintCase {
    bool inGame;
    bool basePlaced;
    int value;
    int stored;
    size_t autoSpawns;
};

class DependencyContainerPaint : public ::testing::TestWithParam<PaintCase> {
protected:
    // Runs after the test body, whose probes have by then removed their own handlers.
    ~DependencyContainerPaint() override { engine::ChannelBase::ClearAll(); }
};

TEST_P(DependencyContainerPaint, CapsAtTwentyAndAsksForASpawnOnlyDuringPlay) {
    const PaintCase& c = GetParam();
    DependencyContainer registry;
    registry.SetInGame(c.inGame);
    registry.SetBaseControlledUnion(c.basePlaced);
    // Both probes start after the flags are set, so they count only what SetPaintAvialable raises.
    ChannelProbe autoSpawn(game::PedestalController::AutoSpawnAction);
    ChannelProbe paintChanged(game::PaintGenerator::UpdatePaintValueAction);

    registry.SetPaintAvialable(c.value);

    EXPECT_EQ(registry.PaintAvialable(), c.stored);
    EXPECT_EQ(autoSpawn.size(), c.autoSpawns);
    EXPECT_EQ(paintChanged.size(), 1u);
}

// All three rows that set 25 store 20, but only the one with both flags true asks for a spawn: the
// flags gate the request, not the cap.
INSTANTIATE_TEST_SUITE_P(DependencyContainer, DependencyContainerPaint,
                         ::testing::Values(PaintCase{true, true, 25, 20, 1},   // in play, base placed
                                           PaintCase{true, true, 21, 20, 1},   // first value above the cap
                                           PaintCase{true, true, 20, 20, 0},   // the cap itself is no surplus
                                           PaintCase{false, true, 25, 20, 0},  // between levels
                                           PaintCase{true, false, 25, 20, 0},  // base not yet on the map
                                           PaintCase{true, true, -3, -3, 0}));  // no lower bound

TEST(DependencyContainer, SpawnRequestComesBeforeTheCappedValueIsStored) {
    DependencyContainer registry;
    registry.SetInGame(true);
    registry.SetBaseControlledUnion(true);
    // Gives the registry a known earlier value, 5, that the handler can tell apart from the capped
    // 20.
    registry.SetPaintAvialable(5);
    int seenBySpawn = 0;
    engine::SubscriptionKey key;
    key.owner = &seenBySpawn;
    game::PedestalController::AutoSpawnAction.Add(key, [&] { seenBySpawn = registry.PaintAvialable(); });

    registry.SetPaintAvialable(30);

    EXPECT_EQ(seenBySpawn, 5);
    EXPECT_EQ(registry.PaintAvialable(), 20);
    // The handler refers to locals of this test, so it must be gone before they are.
    engine::ChannelBase::ClearAll();
}

TEST(DependencyContainer, EnemyPaintIsCappedAboveButNotBelow) {
    DependencyContainer registry;
    // The element type is deduced from the first entry, which is why only that one spells out
    // std::pair.
    for (auto [value, stored] : {std::pair{35, 20}, {20, 20}, {19, 19}, {-4, -4}}) {
        registry.SetPaintAvialableEnemy(value);
        EXPECT_EQ(registry.PaintAvialableEnemy(), stored) << value;
    }
}

TEST(DependencyContainer, HexCountersStoreWithoutAHud) {
    DependencyContainer registry;
    registry.SetCountUnionHex(12);
    registry.SetCountEnemyHex(7);
    EXPECT_EQ(registry.CountUnionHex(), 12);
    EXPECT_EQ(registry.CountEnemyHex(), 7);
}

// Follows the permutation from position 0 and returns the length of that cycle.
size_t CycleLengthFromZero(const std::vector<int>& shuffled) {
    size_t length = 0;
    int at = 0;
    do {
        at = shuffled[static_cast<size_t>(at)];
        // For {1, 2, 0} the walk is 0, 1, 2, 0 and gives 3, while {0, 2, 1} gives 1. The size
        // check in the loop condition ends a walk that never returns to 0, as a list with
        // duplicates can cause: {1, 1} stops at 3, one more than its size, and so can't pass for a
        // full cycle.
        ++length;
    } while (at != 0 && length <= shuffled.size());
    return length;
}

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(Shuffle, EmptyAndSingleListsComeBackUnchanged) {
    engine::Random random(1);
    std::vector<int> empty;
    std::vector<int> one{42};
    // Comparing addresses shows that Shuffle returns the list it was given, not a copy.
    EXPECT_EQ(&DependencyContainer::Shuffle(empty, random), &empty);
    EXPECT_TRUE(empty.empty());
    DependencyContainer::Shuffle(one, random);
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(Shuffle, TwoElementsAlwaysSwap) {
    // With two elements the only index below 1 is 0, so the seed has no influence.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random random(seed);
        std::vector<char> pair{'a', 'b'};
        DependencyContainer::Shuffle(pair, random);
        EXPECT_EQ(pair, (std::vector<char>{'b', 'a'})) << seed;
    }
}

// Drawing j below i makes one cycle through every element: nothing keeps its place.
TEST(Shuffle, ResultIsASingleCycleThroughEveryElement) {
    for (int n = 2; n <= 12; ++n) {
        for (uint64_t seed = 1; seed <= 25; ++seed) {
            engine::Random random(seed);
            std::vector<int> v = Iota(n);
            DependencyContainer::Shuffle(v, random);
            EXPECT_EQ(CycleLengthFromZero(v), static_cast<size_t>(n)) << "n=" << n << " seed=" << seed;
            std::vector<int> sorted = v;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, Iota(n));
        }
    }
}

TEST(Shuffle, SameSeedGivesTheSameOrderAndDifferentSeedsReachOthers) {
    engine::Random a(7), b(7);
    std::vector<int> first = Iota(8), second = Iota(8);
    DependencyContainer::Shuffle(first, a);
    DependencyContainer::Shuffle(second, b);
    EXPECT_EQ(first, second);

    std::vector<std::vector<int>> seen;
    // The draws for four elements have 3, 2 and 1 choices, hence 6 orders; duplicates are skipped,
    // so the size of seen counts distinct ones.
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        engine::Random random(seed);
        std::vector<int> v = Iota(4);
        DependencyContainer::Shuffle(v, random);
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
    }
    // Four elements have six single cycles; fifty draws meet them all.
    EXPECT_EQ(seen.size(), 6u);
}

// Without a fixed seed the order can't be predicted, so only the cycle length is checked.
TEST(Shuffle, ClockSeededFormAlsoGivesASingleCycle) {
    std::vector<int> v = Iota(9);
    DependencyContainer::Shuffle(v);
    EXPECT_EQ(CycleLengthFromZero(v), 9u);
}

}  // namespace
