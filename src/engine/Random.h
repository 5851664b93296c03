#pragma once

#include <cstdint>

namespace engine {

// The one pseudo-random source of a world. Its own generator (not <random>'s
// distributions) so that every build and every platform draws the same numbers
// from the same seed: the simulator compares debug and release runs hash for hash.
class Random {
public:
    explicit Random(uint64_t seed);
    // Seeded from the clock, for a real player's session.
    static Random FromClock();

    void SetSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t NextU64();
    // Uniform in [0, 1).
    float Value01();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

    // Saves and restores the generator's position (the hash grid draws from the shared
    // generator and must leave it where it found it).
    struct State {
        uint64_t s0, s1;
    };
    State GetState() const { return {s0_, s1_}; }
    void SetState(State s) {
        s0_ = s.s0;
        s1_ = s.s1;
    }

private:
    uint64_t seed_ = 0;
    uint64_t s0_ = 0, s1_ = 0;
};

}  // namespace engine
