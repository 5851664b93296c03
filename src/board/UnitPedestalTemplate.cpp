/*
 * Builds the board figure for one unit type. Make only returns a function; the root, body and
 * label come into being when that function is called with a world and a parent. AssignPrefabs
 * stores one such function in every unit of the storage.
 */
#include "board/UnitPedestalTemplate.h"

#include <string>

#include "bases/BaseController.h"
#include "board/UnitPedestal.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/WorldLabel.h"
#include "engine/physics/SphereCollider.h"
#include "units/UnitsStorage.h"

namespace game {

// The type is captured by value, so the template stays usable after Make returns. Types below Nulk
// take their own number as idleIndex; the rest share 3.
engine::Template UnitPedestalTemplate::Make(UnitType unitType) {
    return [unitType](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("Figure " + std::string(ToString(unitType)), parent);
        root->SetTag(Tags::Unit);
        root->SetLayer(BaseController::kUnitPedestalLayer);
        // The sphere reaches from 0.45 - 0.42 = 0.03 to 0.87 above the root, so it ends below the
        // label at 1.05.
        root->AddComponent<engine::SphereCollider>(kColliderRadius, engine::Vector3{0, kColliderHeight, 0});
        auto* figure = root->AddComponent<UnitPedestal>();
        engine::GameObject* body = world.CreateObject("Body", &root->transform());
        body->transform().SetLocalPosition({0, kBodyHeight, 0});
        // Collider and label belong to the root, so moving the body through this pointer leaves
        // both in place.
        figure->bodyTransform = &body->transform();
        auto* look = body->AddComponent<engine::MeshRenderer>("stickman");
        look->figurine = true;
        figure->defaultMeshRenderer.push_back(look);
        figure->animator = body->AddComponent<engine::Animator>();
        // The level floats over the figure's head.
        engine::GameObject* label = world.CreateObject("Level", &root->transform());
        label->transform().SetLocalPosition({0, kLabelHeight, 0});
        figure->unitLevelText = label->AddComponent<engine::WorldLabel>();
        // Light letters read on the board's dark wooden tray.
        figure->unitLevelText->color = {1, 0.97f, 0.88f, 1};
        figure->unitLevelText->size = 0.2f;
        // Tougher types idle more boldly.
        figure->idleIndex =
            static_cast<int>(unitType) < static_cast<int>(UnitType::Nulk) ? static_cast<int>(unitType) : 3;
        figure->materialChangeIndex = 0;
        return root;
    };
}

void UnitPedestalTemplate::AssignPrefabs(UnitsStorage& storage) {
    // The loop needs the reference: on a copy the assigned template would be lost.
    for (Unit& unit : storage.units) unit.unitPrefabPedestal = Make(unit.UnitType());
}

}  // namespace game
