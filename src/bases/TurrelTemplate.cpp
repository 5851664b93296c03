/*
 * Builds the turret and its pedestal in code, as templates that create a fresh object tree on each
 * call. Make wires the parts it creates straight into the fields of TurrelController and
 * DestructionObject, so those components need no lookup by name. The turret comes out whole, with
 * its fragments and health bar hidden, and does nothing as a gun until TurrelController::Config is
 * called on it.
 */
#include "bases/TurrelTemplate.h"

#include <cmath>
#include <string>

#include "bases/TurrelController.h"
#include "bases/TurrelPedestal.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "level/DestructionObject.h"
#include "units/HealthBar.h"

namespace game {
using engine::Vector3;

engine::Template TurrelTemplate::Make(const TemplateAssets& assets) {
    // The assets are captured by value, so the template can be kept and called after the caller's
    // own TemplateAssets is gone.
    return [assets](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("Turrel", parent);
        root->SetTag(Tags::Turrell);
        auto* turret = root->AddComponent<TurrelController>();
        turret->groupingStorageSO = assets.groupingStorage;
        turret->dependencyContainerSO = assets.dependencyContainer;
        turret->unitsStorageSO = assets.unitsStorage;
        turret->cameraTransform = assets.camera;
        // It has to be a trigger: cells reach the turret through OnTriggerEnter, which claims
        // them.
        root->AddComponent<engine::CylinderCollider>(kZoneRadius, kZoneHeight)->SetTrigger(true);

        engine::GameObject* model = world.CreateObject("Model", &root->transform());
        auto* destruction = model->AddComponent<DestructionObject>();
        engine::GameObject* body = world.CreateObject("Body", &model->transform());
        turret->changeMeshRenderer = body->AddComponent<engine::MeshRenderer>("turret");
        destruction->newObject = body;
        // The gun is a child of Body, the object given to destruction as newObject, so it and its
        // muzzle are shown and hidden along with Body.
        engine::GameObject* gun = world.CreateObject("Gun", &body->transform());
        gun->transform().SetLocalPosition({0, kPivotHeight, 0});
        gun->AddComponent<engine::MeshRenderer>("turret_gun");
        turret->gunTransform = &gun->transform();
        engine::GameObject* muzzle = world.CreateObject("Muzzle", &gun->transform());
        muzzle->transform().SetLocalPosition({0, 0, kMuzzleReach});
        turret->shootPoint = &muzzle->transform();
        for (int i = 0; i < kFragmentCount; ++i) {
            engine::GameObject* piece =
                world.CreateObject("Fragment " + std::to_string(i), &model->transform());
            // Spreads the pieces evenly on a ring of radius 0.5, at heights of 0.4 and 0.7 in
            // turn. With five pieces the step is 72 degrees: piece 0 is at (0, 0.4, 0.5) and piece
            // 1 at about (0.48, 0.7, 0.15).
            const float a = static_cast<float>(i) * 2.0f * engine::Mathf::PI / kFragmentCount;
            piece->transform().SetLocalPosition(
                {0.5f * std::sin(a), 0.4f + 0.3f * static_cast<float>(i % 2), 0.5f * std::cos(a)});
            piece->AddComponent<engine::MeshRenderer>("turret_fragment");
            piece->AddComponent<engine::Rigidbody>();
            piece->SetActive(false);
            destruction->brokenObjects.push_back(piece);
        }
        turret->destructionObject = destruction;

        // The axis shares the gun's pivot height but hangs from the root, not from the gun: it can
        // snap to the target every frame while the gun follows with a smooth turn.
        engine::GameObject* axis = world.CreateObject("Axis", &root->transform());
        axis->transform().SetLocalPosition({0, kPivotHeight, 0});
        turret->axisTargetRotate = &axis->transform();

        engine::GameObject* circle = world.CreateObject("Circle", &root->transform());
        // Scaled by the same constant as the trigger, so the two change together. It shows the
        // zone of 5, not the shooting distance, which is TurrelController's range, 10 by default.
        circle->transform().SetLocalScale({kZoneRadius, 1, kZoneRadius});
        turret->circleMeshRenderer = circle->AddComponent<engine::MeshRenderer>("range_circle");

        engine::GameObject* bar = world.CreateObject("HealthBar", &root->transform());
        bar->transform().SetLocalPosition({0, kHealthBarHeight, 0});
        turret->healthSlider = bar->AddComponent<HealthBar>();
        turret->healthBarContainer = &bar->transform();
        // Hidden until Config shows it; DestroyTurrel hides it again.
        bar->SetActive(false);
        return root;
    };
}

// A pedestal reads no assets, so the lambda captures nothing. Collider, component and tinted mesh
// all sit on the root.
engine::Template TurrelTemplate::MakePedestal() {
    return [](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("TurrelPedestal", parent);
        root->SetTag(Tags::TurellPedestal);
        root->AddComponent<engine::BoxCollider>(Vector3{2, 0.5f, 2});
        auto* pedestal = root->AddComponent<TurrelPedestal>();
        pedestal->changeMeshRenderer = root->AddComponent<engine::MeshRenderer>("turret_pedestal");
        return root;
    };
}

}  // namespace game
