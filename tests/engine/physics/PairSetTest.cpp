#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/Random.h"
#include "engine/physics/PairSet.h"

namespace {

// Many inserts and erases in a small key space, so runs of neighbouring slots form,
// wrap around the table's end and are closed again: the set must always agree with a
// plain ordered set.
TEST(PairSet, AgreesWithAPlainSetUnderChurn) {
    engine::PairSet set;
    std::set<uint64_t> expected;
    engine::Random random(7);
    for (int step = 0; step < 200000; ++step) {
        const uint64_t key = static_cast<uint64_t>(random.Range(1, 3000)) << (step % 3 == 0 ? 32 : 0);
        if (random.Range(0, 3) == 0) {
            ASSERT_EQ(set.erase(key), expected.erase(key) == 1);
        } else {
            ASSERT_EQ(set.insert(key), expected.insert(key).second);
        }
        ASSERT_EQ(set.size(), expected.size());
        if (step % 997 != 0) continue;
        for (uint64_t k = 1; k < 3000; ++k) ASSERT_EQ(set.contains(k), expected.count(k) == 1) << k;
    }
}

}  // namespace
