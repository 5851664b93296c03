#pragma once

#include "engine/physics/BoxShape.h"
#include "engine/physics/CylinderShape.h"
#include "engine/physics/PrismShape.h"
#include "engine/physics/SphereShape.h"

namespace engine {

// Exact overlap tests between world-space shapes; touching counts as overlapping.
// Upright shapes (cylinder, prism) are a ground-plane area times a height band, so
// against each other they reduce to a 2D test plus a band check, and against a box to a
// 2D test with the box's slice through the band.
namespace Intersection {

bool Overlap(const SphereShape& a, const SphereShape& b);
bool Overlap(const SphereShape& a, const BoxShape& b);
bool Overlap(const SphereShape& a, const CylinderShape& b);
bool Overlap(const SphereShape& a, const PrismShape& b);
bool Overlap(const BoxShape& a, const BoxShape& b);
bool Overlap(const BoxShape& a, const CylinderShape& b);
bool Overlap(const BoxShape& a, const PrismShape& b);
bool Overlap(const CylinderShape& a, const CylinderShape& b);
bool Overlap(const CylinderShape& a, const PrismShape& b);
bool Overlap(const PrismShape& a, const PrismShape& b);

inline bool Overlap(const BoxShape& a, const SphereShape& b) {
    return Overlap(b, a);
}
inline bool Overlap(const CylinderShape& a, const SphereShape& b) {
    return Overlap(b, a);
}
inline bool Overlap(const PrismShape& a, const SphereShape& b) {
    return Overlap(b, a);
}
inline bool Overlap(const CylinderShape& a, const BoxShape& b) {
    return Overlap(b, a);
}
inline bool Overlap(const PrismShape& a, const BoxShape& b) {
    return Overlap(b, a);
}
inline bool Overlap(const PrismShape& a, const CylinderShape& b) {
    return Overlap(b, a);
}

}  // namespace Intersection
}  // namespace engine
