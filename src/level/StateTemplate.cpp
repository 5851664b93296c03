/*
 * Turns a state's map into functions that build its objects in a world each time they are called.
 * Make's function creates the shape with its trigger, two base points and blocks; MakeSight's
 * creates a renderer whose mesh comes from OutlineMesh. Both hold the map through a shared
 * pointer, so it lives as long as they do. Map points are (x, z) pairs, so a Vector2's y becomes a
 * z in space.
 */
#include "level/StateTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/PolygonPrismCollider.h"
#include "level/BlockStateController.h"
#include "level/StateLevelObject.h"

namespace game {
using engine::Vector2;
using engine::Vector3;

namespace {
engine::Transform* AddPoint(engine::World& world, engine::Transform* root, const char* name, Vector2 at,
                            Vector2 facing) {
    engine::GameObject* point = world.CreateObject(name, root);
    point->transform().SetLocalPosition({at.x, 0, at.y});
    // The yaw is measured from +z towards +x, hence x comes first in atan2: a direction of (0, 1)
    // gives 0 degrees and (1, 0) gives 90. Points that nearly coincide give no direction, and the
    // object keeps the rotation it was created with.
    const Vector2 d = facing - at;
    if (d.magnitude() > 1e-4f)
        point->transform().SetLocalEulerAngles({0, std::atan2(d.x, d.y) * engine::Mathf::Rad2Deg, 0});
    return &point->transform();
}
}  // namespace

engine::Template StateTemplate::Make(std::shared_ptr<const StateMap> map, const StateTemplateAssets& assets) {
    // The assets struct is copied, but it holds bare pointers, so what they point to must outlive
    // the template.
    return [map, assets](engine::World& world, engine::Transform* parent) {
        const std::string code(ToString(map->stateType));
        engine::GameObject* root = world.CreateObject("State " + code, parent);
        root->SetTag(Tags::State);
        root->AddComponent<engine::PolygonPrismCollider>(map->outline, map->yMin, map->yMax)
            ->SetTrigger(true);
        auto* state = root->AddComponent<StateLevelObject>();
        // The box starts from the first point rather than zero, so it is not stretched to the
        // origin: (2, 5) and (4, 3) give min (2, 3) and max (4, 5). An empty outline has no
        // front() and is skipped.
        if (!map->outline.empty()) {
            state->outlineMin = state->outlineMax = map->outline.front();
            for (Vector2 p : map->outline) {
                state->outlineMin = {std::min(state->outlineMin.x, p.x), std::min(state->outlineMin.y, p.y)};
                state->outlineMax = {std::max(state->outlineMax.x, p.x), std::max(state->outlineMax.y, p.y)};
            }
        }
        state->pointBase1 =
            AddPoint(world, &root->transform(), "PointBase1", map->pointBase1, map->pointBase2);
        state->pointBase2 =
            AddPoint(world, &root->transform(), "PointBase2", map->pointBase2, map->pointBase1);
        for (const StateMap::Block& b : map->blocks) {
            engine::GameObject* object = world.CreateObject(
                "Block " + (b.name.empty() ? std::string(ToString(b.enviromentType)) : b.name),
                &root->transform());
            object->SetTag(Tags::BlockState);
            auto* block = object->AddComponent<BlockStateController>();
            block->dependencyContainerSO = assets.dependencyContainer;
            block->enviromentStorageSO = assets.enviromentStorage;
            block->enviromentType = b.enviromentType;
            object->AddComponent<engine::PolygonPrismCollider>(b.outline, map->yMin, map->yMax)
                ->SetTrigger(true);
        }
        return root;
    };
}

engine::Template StateTemplate::MakeSight(std::shared_ptr<const StateMap> map) {
    // Made at the first instantiation, where the sight's parent stands, and shared by all
    // later ones: the renderer keeps one ribbon per outline for the whole run.
    auto outline = std::make_shared<std::shared_ptr<engine::Mesh>>();
    return [map, outline](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root =
            world.CreateObject("Sight " + std::string(ToString(map->stateType)), parent);
        auto* renderer = root->AddComponent<engine::MeshRenderer>("state_sight");
        // The outer pointer is a cell shared by copies of this function, so a mesh made through
        // one copy is found by the others.
        if (!*outline) *outline = OutlineMesh(*map, parent ? parent->position() : engine::Vector3::zero());
        renderer->SetMesh(*outline);
        return root;
    };
}

std::shared_ptr<engine::Mesh> StateTemplate::OutlineMesh(const StateMap& map, engine::Vector3 origin) {
    // The outline where the generator lays the state down, as seen from `origin`: the same
    // turn, scale and place as the shape itself.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Outline " + std::string(ToString(map.stateType));
    const engine::Quaternion turn = engine::Quaternion::Euler(map.eulerRotation);
    // Scale comes first, then turn, then place. With no turn, scale 3, position (10, 0, 5) and
    // origin (10, 0, 0), the point (2, 1) becomes (6, 0, 3) and ends at (6, 0, 8).
    for (engine::Vector2 p : map.outline)
        mesh->vertices.push_back(turn * engine::Vector3{p.x * map.stateScale.x, 0, p.y * map.stateScale.z} +
                                 map.statePosition - origin);
    return mesh;
}

}  // namespace game
