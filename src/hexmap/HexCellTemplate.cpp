#include "hexmap/HexCellTemplate.h"

#include <cmath>
#include <string>

#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/CylinderCollider.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexMetrics.h"

namespace game {
using engine::Vector3;

namespace {
constexpr const char* kSideNames[6] = {"NE", "E", "SE", "SW", "W", "NW"};
// Drawn just inside the edge and a little above the hexagon, so neighbouring segments of
// two cells stay apart and never flicker into the surface.
constexpr float kBorderInset = 0.92f;
constexpr float kBorderLift = 0.05f;
constexpr float kBorderWidth = 0.18f;
constexpr float kBorderThickness = 0.04f;
}  // namespace

engine::Template HexCellTemplate::Make(const HexCellAssets& assets) {
    return [assets](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("HexCell", parent);
        root->SetTag(Tags::Cell);
        auto* cell = root->AddComponent<HexCell>();
        auto* collider = root->AddComponent<engine::CylinderCollider>(kColliderRadius, kColliderHeight);
        collider->SetTrigger(true);

        engine::GameObject* hex = world.CreateObject("Hex", &root->transform());
        auto* renderer = hex->AddComponent<engine::MeshRenderer>("hex", 3);
        for (auto& material : renderer->materials()) material.SetColor(assets.defaultColor);

        for (int d = 0; d < 6; ++d) {
            auto direction = static_cast<HexDirection>(d);
            Vector3 a = HexMetrics::GetFirstCorner(direction);
            Vector3 b = HexMetrics::GetSecondCorner(direction);
            engine::GameObject* segment =
                world.CreateObject(std::string("Border ") + kSideNames[d], &hex->transform());
            Vector3 middle = (a + b) * (0.5f * kBorderInset);
            segment->transform().SetLocalPosition({middle.x, kBorderLift, middle.z});
            Vector3 along = b - a;
            float yaw = std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
            segment->transform().SetLocalEulerAngles({0, yaw, 0});
            segment->transform().SetLocalScale(
                {kBorderWidth, kBorderThickness, along.magnitude() * kBorderInset});
            auto* border = segment->AddComponent<engine::MeshRenderer>("border");
            cell->borders.push_back(Border{direction, border});
        }

        cell->dependencyContainerSO = assets.dependencyContainer;
        cell->groupingStorageSO = assets.groupingStorage;
        cell->stateStorageSO = assets.stateStorage;
        cell->playerStorageSO = assets.playerStorage;
        cell->meshRenderer = renderer;
        cell->cellColliders.push_back(collider);
        cell->defaultColor = assets.defaultColor;
        return root;
    };
}

}  // namespace game
