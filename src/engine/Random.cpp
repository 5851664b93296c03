/*
 * Expands one 64-bit seed into two state words and derives every integer and float from the
 * resulting stream. Each draw moves the state on, so adding, removing or reordering draws changes
 * all later values.
 */
#include "engine/Random.h"

#include <chrono>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

Random::Random(uint64_t seed) { SetSeed(seed); }

Random Random::FromClock() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return Random(static_cast<uint64_t>(now));
}

void Random::SetSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    s0_ = SplitMix(x);
    s1_ = SplitMix(x);
    // An all-zero state would map to itself and yield zeros forever.
    if (s0_ == 0 && s1_ == 0) s1_ = 1;
}

uint64_t Random::NextU64() {
    // xoroshiro128+
    uint64_t a = s0_, b = s1_;
    uint64_t result = a + b;
    b ^= a;
    s0_ = ((a << 24) | (a >> 40)) ^ b ^ (b << 16);
    s1_ = (b << 37) | (b >> 27);
    return result;
}

float Random::Value01() {
    // 24 random bits give every float in [0, 1) on an even grid.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because the full int range does not fit in an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Dividing by 2^24 - 1 rather than 2^24 lets the largest draw reach exactly 1, which makes the
    // upper bound attainable.
    float t = static_cast<float>(NextU64() >> 40) * (1.0f / 16777215.0f);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
