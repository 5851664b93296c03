/*
 * Scales a choice by the size of the set and cuts it down to an index.
 */
#include "hexmap/HexFeatureCollection.h"

namespace game {

const engine::Template* HexFeatureCollection::Pick(float choice) const {
    float scaled = choice * static_cast<float>(prefabs.size());
    // Written as a negation so that NaN is turned away too.
    if (!(scaled >= 0.0f) || scaled >= static_cast<float>(prefabs.size())) return nullptr;
    return &prefabs[static_cast<size_t>(scaled)];
}

}  // namespace game
