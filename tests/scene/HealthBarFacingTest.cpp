#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "TestWorld.h"
#include "bases/BaseController.h"
#include "bases/TurrelController.h"
#include "core/DependencyContainer.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "hexmap/HexCell.h"
#include "units/UnitController.h"
#include "units/UnitsController.h"

namespace {

// True when a LookAt at the camera now would leave the bar exactly as it is: the bar was
// turned this frame, from where everything stands at the end of the frame.
bool FacesTheCamera(engine::Transform& bar, const engine::Transform& camera) {
    const engine::Quaternion before = bar.localRotation();
    bar.LookAt(camera.position());
    const engine::Quaternion after = bar.localRotation();
    return engine::SameBits(before, after);
}

TEST(HealthBars, EveryShownBarOfALevelFacesTheCameraEveryFrameWhileTheCameraFliesIn) {
    scene_test::TestWorld t(2, true);
    t.advance(4);
    ASSERT_TRUE(t.scene().mainPanel && t.Tap(t.scene().mainPanel->eventTriggerPlay));
    const engine::Transform& camera = t.scene().camera->transform();
    std::set<const engine::Component*> liveLastFrame;
    int unitChecks = 0, baseChecks = 0, turretChecks = 0, cameraMoves = 0;
    engine::Vector3 cameraWas = camera.position();
    bool spawned = false, turretPlaced = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        game::BaseController* home = t.registry().UnionBase();
        game::BaseController* enemy = t.registry().EnemyBase();
        if (home && enemy && t.registry().InGame()) {
            // Figures of the player's at home and at the enemy's door, both bases' bars shown
            // (a base shows its bar for a while when hit) and a turret as soon as there is
            // ground for it.
            if (!spawned) {
                t.scene().units->SpawnUnit(3, &home->transform(), game::UnitType::Easy,
                                           game::GroupingType::Union);
                t.scene().units->SpawnUnit(3, &enemy->transform(), game::UnitType::Easy,
                                           game::GroupingType::Union);
                spawned = true;
            }
            if (frame % 30 == 0) {
                home->GetDamage(1);
                enemy->GetDamage(1);
            }
            if (game::HexCell* cell = turretPlaced ? nullptr : home->GetCellNearToBase()) {
                t.scene().units->SpawnTurrel(cell, game::GroupingType::Union);
                turretPlaced = true;
            }
        }
        t.frame();
        const engine::Vector3 cameraAt = camera.position();
        if (!engine::SameBits(cameraAt, cameraWas)) ++cameraMoves;
        cameraWas = cameraAt;
        // A holder turns its bar from its first frame after it started: one frame live first.
        std::set<const engine::Component*> live;
        // A base's and a turret's bar can be hidden; only a shown one has to face the camera.
        const auto check = [&](const engine::Component* holder, engine::Transform* bar, bool onlyIfShown,
                               const char* kind, int& checks) {
            live.insert(holder);
            if (!liveLastFrame.count(holder) || !bar) return;
            if (onlyIfShown && !bar->gameObject().activeInHierarchy()) return;
            EXPECT_TRUE(FacesTheCamera(*bar, camera)) << kind << ", frame " << frame;
            ++checks;
        };
        for (const auto& object : t.world().objects()) {
            if (!object->activeInHierarchy()) continue;
            if (auto* unit = object->GetComponent<game::UnitController>())
                check(unit, unit->healthBarContainer, false, "unit", unitChecks);
            if (auto* base = object->GetComponent<game::BaseController>())
                check(base, base->healthBaContainer, true, "base", baseChecks);
            if (auto* turret = object->GetComponent<game::TurrelController>())
                check(turret, turret->healthBarContainer, true, "turret", turretChecks);
        }
        liveLastFrame.swap(live);
    }
    EXPECT_TRUE(spawned);
    EXPECT_TRUE(turretPlaced);
    EXPECT_GT(cameraMoves, 30);
    EXPECT_GT(unitChecks, 500);
    EXPECT_GT(baseChecks, 500);
    EXPECT_GT(turretChecks, 100);
}

}  // namespace
