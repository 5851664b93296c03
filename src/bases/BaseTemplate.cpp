/*
 * Builds a complete base object in code and hands it out as a reusable template. Each run of the
 * template creates a root with the controller and its contact trigger, then hangs the model, flag,
 * muzzle, health bar and surrounding zones under it. Every part is stored in a controller field as
 * it is made, and through those pointers the controller later recolours, shoots, shows health and
 * picks cells.
 */
#include "bases/BaseTemplate.h"

#include <cmath>
#include <string>

#include "bases/BaseController.h"
#include "bases/BaseTriggerObject.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "hexmap/HexMetrics.h"
#include "level/DestructionObject.h"
#include "units/HealthBar.h"

namespace game {
using engine::Vector3;

namespace {
// Indexed by the same side number as NeighbourOffset, so the two orders must stay in step.
constexpr const char* kSideNames[6] = {"NE", "E", "SE", "SW", "W", "NW"};

// The centre of the neighbouring cell on a side, from the centre of a cell: one cell width
// away, at 30 degrees past each corner (pointy-topped hexagons, east at 90 degrees).
Vector3 NeighbourOffset(int side) {
    // The distance from centre to centre is twice the inner radius. Side 0 gives 30 degrees, so x
    // is half the distance and z about 0.87 of it (north-east); side 1 gives 90 degrees, which is
    // due east.
    const float distance = 2.0f * HexMetrics::innerRadius;
    const float angle = (30.0f + 60.0f * static_cast<float>(side)) * engine::Mathf::Deg2Rad;
    return {distance * std::sin(angle), 0, distance * std::cos(angle)};
}

void AddModel(engine::World& world, engine::Transform* root, BaseController* base) {
    engine::GameObject* model = world.CreateObject("Model", root);
    auto* destruction = model->AddComponent<DestructionObject>();
    engine::GameObject* building = world.CreateObject("Building", &model->transform());
    // Both material numbers below index this renderer's materials; the controller's recolouring
    // skips an index outside that range.
    base->meshRendererBuild = building->AddComponent<engine::MeshRenderer>("base", 2);
    base->materialChangeBuikd = BaseTemplate::kBuildMaterial;
    base->materialChangeRoof = BaseTemplate::kRoofMaterial;
    destruction->newObject = building;
    for (int i = 0; i < BaseTemplate::kFragmentCount; ++i) {
        engine::GameObject* piece = world.CreateObject("Fragment " + std::to_string(i), &model->transform());
        // The float literal keeps the division fractional, so the pieces spread evenly round the
        // full circle for any count.
        const float angle = static_cast<float>(i) * 360.0f / BaseTemplate::kFragmentCount;
        const float a = angle * engine::Mathf::Deg2Rad;
        // A ring of radius 1.2 whose heights cycle through 0.6, 1.1, 1.6 and 2.1, repeating every
        // fourth piece.
        piece->transform().SetLocalPosition(
            {1.2f * std::sin(a), 0.6f + 0.5f * static_cast<float>(i % 4), 1.2f * std::cos(a)});
        piece->transform().SetLocalEulerAngles({0, angle, 0});
        piece->AddComponent<engine::MeshRenderer>("base_fragment");
        piece->AddComponent<engine::Rigidbody>();
        piece->SetActive(false);
        destruction->brokenObjects.push_back(piece);
    }
    base->destructionObject = destruction;
}

}  // namespace

engine::Template BaseTemplate::Make(const TemplateAssets& assets) {
    // The asset set is captured by copy because the template runs after Make has returned.
    return [assets](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("Base", parent);
        root->SetTag(Tags::Base);
        auto* base = root->AddComponent<BaseController>();
        base->groupingStorageSO = assets.groupingStorage;
        base->dependencyContainerSO = assets.dependencyContainer;
        base->gameStorageSO = assets.gameStorage;
        base->unitsStorageSO = assets.unitsStorage;
        base->playerStorageSO = assets.playerStorage;
        base->stateStorageSO = assets.stateStorage;
        base->cameraTransform = assets.camera;
        auto* trigger =
            root->AddComponent<engine::CylinderCollider>(kTriggerRadius, kTriggerHeight, Vector3{0, 1.0f, 0});
        // As a trigger it reports contact to OnTriggerEnter without physically stopping the units.
        trigger->SetTrigger(true);

        AddModel(world, &root->transform(), base);

        engine::GameObject* flag = world.CreateObject("Flag", &root->transform());
        // Starts raised, at the height to which PrepareBase returns the flag after lowering it.
        flag->transform().SetLocalPosition({0, base->showFlagPosY, 0});
        base->meshRendererMark = flag->AddComponent<engine::MeshRenderer>("flag", 2);
        base->materialChangeMark = kMarkMaterial;
        base->transformFlag = &flag->transform();

        engine::GameObject* muzzle = world.CreateObject("ShootPoint", &root->transform());
        muzzle->transform().SetLocalPosition({0, kShootPointHeight, 0});
        base->shootPoint = &muzzle->transform();

        engine::GameObject* bar = world.CreateObject("HealthBar", &root->transform());
        bar->transform().SetLocalPosition({0, kHealthBarHeight, 0});
        base->healthBarSlider = bar->AddComponent<HealthBar>();
        // A base's bar is larger than a unit's and shows even when full.
        base->healthBarSlider->size = {3.2f, 2.2f};
        base->healthBarSlider->showWhenFull = true;
        // Bar and container are one object, so hiding the container hides the bar.
        base->healthBaContainer = &bar->transform();

        for (int side = 0; side < 6; ++side) {
            engine::GameObject* zone =
                world.CreateObject(std::string("Zone ") + kSideNames[side], &root->transform());
            zone->transform().SetLocalPosition(NeighbourOffset(side));
            // GetCellNearToBase gathers its candidate cells from these zones, in this order.
            base->baseTriggerObjects.push_back(zone->AddComponent<BaseTriggerObject>());
            zone->AddComponent<engine::CylinderCollider>(kZoneRadius, kZoneHeight)->SetTrigger(true);
        }
        return root;
    };
}

}  // namespace game
