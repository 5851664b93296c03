/*
 * Builds the object tree of a cell and works out where a border segment lies on its hexagon. Make
 * returns a function that creates the root with its trigger, adds the hexagon as a child and wires
 * both into the HexCell. BorderPlacement needs no cell, only a side and the hexagon's transform.
 */
#include "hexmap/HexCellTemplate.h"

#include <cmath>

#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/CylinderCollider.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexMetrics.h"

namespace game {
using engine::Vector3;

namespace {
// Drawn just inside the edge and a little above the hexagon, so neighbouring segments of
// two cells stay apart and never flicker into the surface.
constexpr float kBorderInset = 0.92f;
constexpr float kBorderLift = 0.05f;
constexpr float kBorderWidth = 0.18f;
constexpr float kBorderThickness = 0.04f;
}  // namespace

engine::Template HexCellTemplate::Make(const TemplateAssets& assets, engine::Color defaultColor) {
    // The assets and colour are captured by value, as the function runs after Make has returned.
    return [assets, defaultColor](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("HexCell", parent);
        root->SetTag(Tags::Cell);
        auto* cell = root->AddComponent<HexCell>();
        auto* collider = root->AddComponent<engine::CylinderCollider>(kColliderRadius, kColliderHeight);
        collider->SetTrigger(true);

        engine::GameObject* hex = world.CreateObject("Hex", &root->transform());
        // Three materials are needed because HexCell fades indices 0 and 2.
        auto* renderer = hex->AddComponent<engine::MeshRenderer>("hex", 3);
        for (auto& material : renderer->materials()) material.SetColor(defaultColor);

        for (int d = 0; d < 6; ++d) cell->borders.push_back(Border{static_cast<HexDirection>(d), {}});

        cell->dependencyContainerSO = assets.dependencyContainer;
        cell->groupingStorageSO = assets.groupingStorage;
        cell->stateStorageSO = assets.stateStorage;
        cell->playerStorageSO = assets.playerStorage;
        cell->meshRenderer = renderer;
        // Listed here so that HexCell::SetRenderer switches the trigger together with the hexagon.
        cell->cellColliders.push_back(collider);
        cell->defaultColor = defaultColor;
        return root;
    };
}

engine::InstancedMeshRenderer::Placement HexCellTemplate::BorderPlacement(HexDirection side,
                                                                          const engine::Transform* hexagon) {
    Vector3 a = HexMetrics::GetFirstCorner(side);
    Vector3 b = HexMetrics::GetSecondCorner(side);
    // Half the sum of the corners is the edge's midpoint, and the inset pulls it 8% towards the
    // centre.
    Vector3 middle = (a + b) * (0.5f * kBorderInset);
    Vector3 along = b - a;
    // The angle is measured from +z, so the segment's z axis follows the edge: an edge along +x
    // gives 90 degrees.
    float yaw = std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
    // Length goes into the z scale, shortened by the inset: an edge of length 2 gives 1.84.
    return {hexagon,
            {middle.x, kBorderLift, middle.z},
            engine::Quaternion::Euler(0, yaw, 0),
            {kBorderWidth, kBorderThickness, along.magnitude() * kBorderInset}};
}

}  // namespace game
