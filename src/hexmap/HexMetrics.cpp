/*
 * Derives points, offsets and blends for building hexagons from the header's constants and corner
 * table. The results are relative to a cell's centre where they come from corners. The one piece
 * of shared state is the hash table, which InitializeHashGrid fills and SampleHashGrid reads by
 * map position, so the same spot gives the same values until the table is filled again.
 */
#include "hexmap/HexMetrics.h"

#include <cstdint>

#include "engine/Random.h"

namespace game {
namespace {
using engine::Color;
using engine::Vector3;

// Directions must number 0 to 5, so that the second corner, index + 1, stays within the seven
// entries.
size_t Index(HexDirection direction) {
    return static_cast<size_t>(direction);
}
const Vector3& Corner(size_t i) {
    return HexMetrics::corners[i];
}

// The noise texture of the mesh builder is not shipped; a zero sample keeps every
// perturbation a fixed, predictable shift.
engine::Vector3 SampleNoise(Vector3 /*position*/) {
    return Vector3::zero();
}
}  // namespace

Vector3 HexMetrics::GetFirstCorner(HexDirection d) {
    return Corner(Index(d));
}
Vector3 HexMetrics::GetSecondCorner(HexDirection d) {
    return Corner(Index(d) + 1);
}
Vector3 HexMetrics::GetFirstSolidCorner(HexDirection d) {
    return Corner(Index(d)) * solidFactor;
}
Vector3 HexMetrics::GetSecondSolidCorner(HexDirection d) {
    return Corner(Index(d) + 1) * solidFactor;
}
Vector3 HexMetrics::GetSolidEdgeMiddle(HexDirection d) {
    return (Corner(Index(d)) + Corner(Index(d) + 1)) * (0.5f * solidFactor);
}
Vector3 HexMetrics::GetFirstWaterCorner(HexDirection d) {
    return Corner(Index(d)) * waterFactor;
}
Vector3 HexMetrics::GetSecondWaterCorner(HexDirection d) {
    return Corner(Index(d) + 1) * waterFactor;
}
// The sum of two corners reaches the neighbour's centre, twice the inner radius away. Scaled by
// 0.2, it spans the gap between the two solid areas, which end at 0.8 and 1.2 inner radii.
Vector3 HexMetrics::GetBridge(HexDirection d) {
    return (Corner(Index(d)) + Corner(Index(d) + 1)) * blendFactor;
}
Vector3 HexMetrics::GetWaterBridge(HexDirection d) {
    return (Corner(Index(d)) + Corner(Index(d) + 1)) * waterBlendFactor;
}

// Sideways movement grows by a fifth each step, but height only on odd steps: steps 1 to 5 give 1,
// 1, 2, 2, 3 thirds. Even steps are therefore flat and odd ones slope.
Vector3 HexMetrics::TerraceLerp(Vector3 a, Vector3 b, int step) {
    float h = static_cast<float>(step) * horizontalTerraceStepSize;
    a.x += (b.x - a.x) * h;
    a.z += (b.z - a.z) * h;
    float v = static_cast<float>((step + 1) / 2) * verticalTerraceStepSize;
    a.y += (b.y - a.y) * v;
    return a;
}

Color HexMetrics::TerraceLerp(Color a, Color b, int step) {
    float h = static_cast<float>(step) * horizontalTerraceStepSize;
    return Color::Lerp(a, b, h);
}

Vector3 HexMetrics::WallLerp(Vector3 near, Vector3 far) {
    near.x += (far.x - near.x) * 0.5f;
    near.z += (far.z - near.z) * 0.5f;
    // Measuring from the lower side makes the result independent of argument order: heights 0 and
    // 3 give 0 + 1 - 1 = 0, and 3 and 0 give 3 - 2 - 1 = 0.
    float v = near.y < far.y ? wallElevationOffset : (1.0f - wallElevationOffset);
    near.y += (far.y - near.y) * v + wallYOffset;
    return near;
}

Vector3 HexMetrics::WallThicknessOffset(Vector3 near, Vector3 far) {
    Vector3 offset{far.x - near.x, 0.0f, far.z - near.z};
    return offset.normalized() * (wallThickness * 0.5f);
}

HexEdgeType HexMetrics::GetEdgeType(int elevation1, int elevation2) {
    if (elevation1 == elevation2) return HexEdgeType::Flat;
    // Widened to 64 bits so that extreme elevations cannot overflow the subtraction.
    int64_t delta = static_cast<int64_t>(elevation2) - elevation1;
    if (delta == 1 || delta == -1) return HexEdgeType::Slope;
    return HexEdgeType::Cliff;
}

std::array<float, 3> HexMetrics::GetFeatureThresholds(int level) {
    if (level < 0 || level >= static_cast<int>(featureThresholds.size())) return {0.0f, 0.0f, 0.0f};
    return featureThresholds[static_cast<size_t>(level)];
}

void HexMetrics::InitializeHashGrid(int seed, engine::Random& random) {
    uint64_t previousSeed = random.seed();
    engine::Random::State previous = random.GetState();
    random.SetSeed(static_cast<uint64_t>(static_cast<int64_t>(seed)));
    hashGrid_.assign(static_cast<size_t>(hashGridSize) * hashGridSize, HexHash{});
    for (auto& hash : hashGrid_) hash = HexHash::Create(random);
    random.SetSeed(previousSeed);
    // The state goes back last, after the reseed, so it decides where the sequence resumes.
    random.SetState(previous);
}

HexHash HexMetrics::SampleHashGrid(Vector3 position) {
    if (hashGrid_.empty()) return {};
    auto wrap = [](float coordinate) {
        // The negated range test below also catches NaN, whose conversion to int, like that of an
        // oversized value, would be undefined.
        float scaled = coordinate * hashGridScale;
        // Truncation towards zero, then into 0..255; far-off points only need a valid slot.
        if (!(scaled > -1e9f && scaled < 1e9f)) scaled = 0.0f;
        // The remainder keeps the sign of its left side, so negatives are lifted: -10 scales to
        // -2.5, truncates to -2 and lands in slot 254. The pattern repeats every 1024 units.
        int v = static_cast<int>(scaled) % hashGridSize;
        if (v < 0) v += hashGridSize;
        return static_cast<size_t>(v);
    };
    return hashGrid_[wrap(position.x) + wrap(position.z) * static_cast<size_t>(hashGridSize)];
}

Vector3 HexMetrics::Perturb(Vector3 position) {
    Vector3 sample = SampleNoise(position);
    // A zero sample gives (0 * 2 - 1) * 4, so x and z each move by -4 while the height stays.
    position.x += (sample.x * 2.0f - 1.0f) * cellPerturbStrength;
    position.z += (sample.z * 2.0f - 1.0f) * cellPerturbStrength;
    return position;
}

}  // namespace game
