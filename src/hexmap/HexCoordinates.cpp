#include "hexmap/HexCoordinates.h"

#include <cmath>
#include <cstdlib>

#include "hexmap/HexMetrics.h"

namespace game {
namespace {
// Exact halves go to the even neighbour, so a point on a cell boundary always resolves the
// same way. Values are kept well inside int range first: a point far off the map must give
// a far-off coordinate, not undefined behaviour.
int32_t RoundHalfToEven(float v) {
    // Small enough that the repair's sum of two components still fits.
    constexpr float kLimit = 536870912.0f;
    if (!(v > -kLimit)) v = -kLimit;
    if (v > kLimit) v = kLimit;
    // Written out rather than left to nearbyint, whose result follows the host's rounding mode.
    float lower = std::floor(v);
    float fraction = v - lower;
    float r = lower + 1.0f;
    if (fraction < 0.5f || (fraction == 0.5f && std::fmod(lower, 2.0f) == 0.0f)) r = lower;
    return static_cast<int32_t>(r);
}
}  // namespace

HexCoordinates HexCoordinates::FromPosition(engine::Vector3 position) {
    float x = position.x / (HexMetrics::innerRadius * 2.0f);
    float y = -x;
    float offset = position.z / (HexMetrics::outerRadius * 3.0f);
    x -= offset;
    y -= offset;

    int32_t iX = RoundHalfToEven(x);
    int32_t iY = RoundHalfToEven(y);
    int32_t iZ = RoundHalfToEven(-x - y);

    if (static_cast<int64_t>(iX) + iY + iZ != 0) {
        float dX = std::fabs(x - static_cast<float>(iX));
        float dY = std::fabs(y - static_cast<float>(iY));
        float dZ = std::fabs(-x - y - static_cast<float>(iZ));
        // Y is derived from the other two, so repairing it would change nothing we keep.
        if (dX > dY && dX > dZ) {
            iX = -iY - iZ;
        } else if (dZ > dY) {
            iZ = -iX - iY;
        }
    }
    return {iX, iZ};
}

int HexCoordinates::DistanceTo(HexCoordinates other) const {
    int64_t dx = std::llabs(static_cast<int64_t>(x_) - other.x_);
    int64_t dy = std::llabs(static_cast<int64_t>(Y()) - other.Y());
    int64_t dz = std::llabs(static_cast<int64_t>(z_) - other.z_);
    return static_cast<int>((dx + dy + dz) / 2);
}

std::string HexCoordinates::ToString() const {
    return "(" + std::to_string(X()) + ", " + std::to_string(Y()) + ", " + std::to_string(Z()) + ")";
}

std::string HexCoordinates::ToStringOnSeparateLines() const {
    return std::to_string(X()) + "\n" + std::to_string(Y()) + "\n" + std::to_string(Z());
}

}  // namespace game
