#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/tween/TweenTargetIndex.h"

namespace {

using engine::TweenTargetIndex;

// Random inserts, updates and removals checked against std::unordered_map, with keys packed
// closely (like fields of neighbouring objects) so that probe runs collide and wrap around
// the end of the table, which is where backward-shift deletion goes wrong.
TEST(TweenTargetIndex, AgreesWithAReferenceMapUnderChurn) {
    for (size_t reserve : {0, 8, 5000}) {
        TweenTargetIndex index;
        index.Reserve(reserve);
        std::unordered_map<const void*, uint32_t> reference;
        std::vector<char> objects(3000);
        std::mt19937 rng(static_cast<unsigned>(reserve) + 1);
        for (int step = 0; step < 100000; ++step) {
            const void* key = &objects[rng() % objects.size()];
            if (rng() % 3 == 0) {
                index.SetHead(key, TweenTargetIndex::kNone);
                reference.erase(key);
            } else {
                const uint32_t head = rng() % 1000;
                index.SetHead(key, head);
                reference[key] = head;
            }
            if (step % 1000 == 0) {
                ASSERT_EQ(index.size(), reference.size());
                for (size_t i = 0; i < objects.size(); ++i) {
                    const auto it = reference.find(&objects[i]);
                    ASSERT_EQ(index.Head(&objects[i]),
                              it == reference.end() ? TweenTargetIndex::kNone : it->second)
                        << "step " << step << " object " << i;
                }
            }
        }
    }
}

TEST(TweenTargetIndex, NullTargetsAreNeverStored) {
    TweenTargetIndex index;
    index.SetHead(nullptr, 3);
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.Head(nullptr), TweenTargetIndex::kNone);
}

}  // namespace
