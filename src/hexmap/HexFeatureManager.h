#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/World.h"
#include "hexmap/HexFeatureCollection.h"

namespace engine {
class Transform;
}

namespace game {

class HexMesh;

// Holds the scenery templates of the mesh builder and the object that placed scenery
// hangs under; Clear starts that object afresh.
class HexFeatureManager : public engine::Component {
public:
    std::vector<HexFeatureCollection> urbanCollections;
    std::vector<HexFeatureCollection> farmCollections;
    std::vector<HexFeatureCollection> plantCollections;
    HexMesh* walls = nullptr;
    engine::Template wallTower;
    engine::Template bridge;
    std::vector<engine::Template> special;

    void Clear();
    void Apply();

    engine::Transform* container() const { return container_; }

private:
    engine::Transform* container_ = nullptr;
};

}  // namespace game
