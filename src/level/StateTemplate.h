#pragma once

#include <memory>

#include "engine/World.h"
#include "level/StateMap.h"

namespace engine {
struct Mesh;
}  // namespace engine

namespace game {

class DependencyContainer;
class EnviromentStorage;

// What a state template wires its scenery blocks to.
struct StateTemplateAssets {
    DependencyContainer* dependencyContainer = nullptr;
    EnviromentStorage* enviromentStorage = nullptr;
};

// The object templates of one state, made from its file:
//   "State XX"         StateLevelObject; trigger PolygonPrismCollider of the outline,
//                      tagged "State" (made first, so where a block overlaps the outline
//                      the state's contact reaches a cell before the block's)
//     "PointBase1/2"   where the bases stand, each turned towards the other
//     "Block <name>"   BlockStateController of the block's terrain, tagged "BlockState",
//                      with a trigger prism of the block's outline
// and "Sight XX", the outline drawn over the map while the state is played: its renderer's
// mesh holds the outline's points in the sight's space.
class StateTemplate {
public:
    static engine::Template Make(std::shared_ptr<const StateMap> map, const StateTemplateAssets& assets);
    // The state's outline lying on the map, which the renderer draws as a ribbon; its mesh
    // holds the outline's points in the sight's own space.
    static engine::Template MakeSight(std::shared_ptr<const StateMap> map);
    static std::shared_ptr<engine::Mesh> OutlineMesh(const StateMap& map, engine::Vector3 origin);
};

}  // namespace game
