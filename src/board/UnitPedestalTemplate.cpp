#include "board/UnitPedestalTemplate.h"

#include <algorithm>
#include <string>

#include "bases/BaseController.h"
#include "board/UnitPedestal.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/WorldLabel.h"
#include "engine/physics/SphereCollider.h"
#include "units/UnitSkinController.h"
#include "units/UnitTemplate.h"
#include "units/UnitsStorage.h"

namespace game {

engine::Template UnitPedestalTemplate::Make(UnitType unitType, int tier, const UnitSet::Outfit* unionOutfit,
                                            const StringTable* strings) {
    return [unitType, tier, unionOutfit, strings](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("Figure " + std::string(ToString(unitType)), parent);
        root->SetTag(Tags::Unit);
        root->SetLayer(BaseController::kUnitPedestalLayer);
        root->AddComponent<engine::SphereCollider>(kColliderRadius, engine::Vector3{0, kColliderHeight, 0});
        auto* figure = root->AddComponent<UnitPedestal>();
        figure->stringTableSO = strings;
        engine::GameObject* body = world.CreateObject("Body", &root->transform());
        body->transform().SetLocalPosition({0, kBodyHeight, 0});
        figure->bodyTransform = &body->transform();
        auto* look = body->AddComponent<engine::MeshRenderer>("stickman");
        look->figurine = true;
        figure->defaultMeshRenderer.push_back(look);
        figure->animator = body->AddComponent<engine::Animator>();
        const float scale = kTierScale[std::clamp(tier, 1, 4) - 1];
        body->transform().SetLocalScale(engine::Vector3::one() * scale);
        auto* skin = root->AddComponent<UnitSkinController>();
        // The fight draws from the world's generator; a figure on the board must not.
        skin->drawsFromWorld = false;
        skin->unionOutfit = unionOutfit;
        UnitTemplate::Dress(world, &body->transform(), skin, tier);
        figure->unitSkinController = skin;
        // The level floats over the figure's head.
        engine::GameObject* label = world.CreateObject("Level", &root->transform());
        label->transform().SetLocalPosition({0, kLabelHeight * scale, 0});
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

void UnitPedestalTemplate::AssignPrefabs(UnitsStorage& storage, const UnitSet::Outfit* unionOutfit,
                                         const StringTable* strings) {
    for (Unit& unit : storage.units)
        unit.unitPrefabPedestal = Make(unit.UnitType(), UnitTemplate::TierOf(unit), unionOutfit, strings);
}

}  // namespace game
