#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/storage/BufferedKeyValueStore.h"

namespace {
using engine::BufferedKeyValueStore;

// A medium that counts its writes, keeps what the last good one held and refuses on demand.
class Medium : public BufferedKeyValueStore {
public:
    bool refuse = false;
    int writes = 0;
    Values held;

protected:
    bool WriteAll(const Values& values, bool) override {
        ++writes;
        if (refuse) return false;
        held = values;
        return true;
    }
};

// What a call costs with nothing pending, and with a write the medium refused before it:
// a call that changes nothing is free in the first case and lands the old change in the other.
TEST(BufferedKeyValueStore, ACallThatChangesNothingWritesOnlyToLandARefusedWrite) {
    struct Case {
        const char* call;
        std::function<void(Medium&)> make;
        int writesWhenClean, writesWhenPending;
    };
    const std::vector<Case> cases = {
        {"the value already there", [](Medium& s) { s.SetString("k", "v"); }, 0, 1},
        {"a delete of a missing key", [](Medium& s) { s.DeleteKey("gone"); }, 0, 1},
        {"Save()", [](Medium& s) { s.Save(); }, 0, 1},
        {"a batch that changes nothing",
         [](Medium& s) {
             engine::KeyValueStore::Batch batch(s);
             s.SetString("k", "v");
             s.DeleteKey("gone");
         },
         0, 1},
        {"a new value", [](Medium& s) { s.SetString("k", "w"); }, 1, 1},
        {"a delete", [](Medium& s) { s.DeleteKey("k"); }, 1, 1},
        {"a batch of two changes",
         [](Medium& s) {
             engine::KeyValueStore::Batch batch(s);
             s.SetString("k", "w");
             s.SetString("k2", "x");
             EXPECT_TRUE(s.pending()) << "nothing is written before the batch ends";
         },
         1, 1},
    };
    for (const Case& c : cases) {
        for (const bool refusedBefore : {false, true}) {
            Medium s;
            s.SetString("k", "v");
            if (refusedBefore) {
                s.refuse = true;
                s.SetString("refused", "1");
                s.refuse = false;
            }
            ASSERT_EQ(s.pending(), refusedBefore);
            const int before = s.writes;
            c.make(s);
            EXPECT_EQ(s.writes - before, refusedBefore ? c.writesWhenPending : c.writesWhenClean)
                << c.call << (refusedBefore ? ", after a refused write" : "");
            EXPECT_FALSE(s.pending()) << c.call;
            EXPECT_EQ(s.held.count("refused"), refusedBefore ? 1u : 0u) << c.call;
            EXPECT_EQ(s.held.size(), s.size()) << c.call;
        }
    }
}

}  // namespace
