#pragma once

#include <vector>

#include "engine/World.h"

namespace game {

// A set of interchangeable scenery templates, picked by a hash value.
struct HexFeatureCollection {
    std::vector<engine::Template> prefabs;

    // `choice` in [0, 1); none for an empty set or a choice outside that range.
    const engine::Template* Pick(float choice) const;
};

}  // namespace game
