/*
 * Builds the recipe from which a map unit is assembled. Make returns a callable, and each run of
 * it creates the object tree, dresses the body and then wires the parts into the UnitController.
 * LookOf derives size, notice radius and tier from a catalogue record, and AssignPrefabs stores a
 * recipe with that look in every record. The wardrobe constants feed both Dress and WardrobeIds,
 * so an id added to one of them reaches the figures and the id list together.
 */
#include "units/UnitTemplate.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/GameObject.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/CylinderCollider.h"
#include "units/HealthBar.h"
#include "units/Unit.h"
#include "units/UnitAnimatorController.h"
#include "units/UnitController.h"
#include "units/UnitSkinController.h"
#include "units/UnitsStorage.h"

namespace game {
using engine::Vector3;

namespace {
// The wardrobe of the two sides: frontier cavalry against outlaws. An id names the
// item's object and the model the renderer draws for it.
const UnitSet kUnionSet{true,
                        {"helmet_kepi", "helmet_campaign_hat", "helmet_cavalry"},
                        {"shield_star", "shield_round"},
                        {"sword_sabre", "sword_bayonet"}};
const UnitSet kEnemySet{false,
                        {"helmet_bandana", "helmet_stetson", "helmet_sombrero"},
                        {"shield_barrel_lid", "shield_plank"},
                        {"sword_machete", "sword_bowie"}};

// Only the store dresses figures in these; they are never drawn at random.
const std::vector<std::string> kStoreOnly{"helmet_dragoon", "helmet_marshal"};

// The id serves twice, as the object's name and as the model's name. UnitSkinController finds an
// item by comparing that name, so the two must stay equal. Items start hidden and wait in
// allSetObjects until an outfit shows them.
void AddWardrobe(engine::World& world, engine::Transform* body, UnitSkinController* skin,
                 const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        engine::GameObject* item = world.CreateObject(id, body);
        item->AddComponent<engine::MeshRenderer>(id);
        item->SetActive(false);
        skin->allSetObjects.push_back(item);
    }
}

// Besides creating the items, this registers a copy of the set as one a figure can draw from. The
// overload for a bare list skips that step, which is what keeps the store's helmets out of the
// draw.
void AddWardrobe(engine::World& world, engine::Transform* body, UnitSkinController* skin,
                 const UnitSet& set) {
    for (const auto* list : {&set.helments, &set.shields, &set.swords}) AddWardrobe(world, body, skin, *list);
    skin->unitSets.push_back(set);
}
}  // namespace

engine::Template UnitTemplate::Make(const TemplateAssets& assets, const UnitLook& look) {
    // Both captures are copies, so the recipe outlives the arguments of Make. Objects that the
    // assets merely point to, such as the chosen outfit, must still live as long as the recipe and
    // its units.
    return [assets, look](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("Unit", parent);
        root->SetLayer(kUnitLayer);
        auto* unit = root->AddComponent<UnitController>();
        auto* skin = root->AddComponent<UnitSkinController>();
        auto* animation = root->AddComponent<UnitAnimatorController>();
        // The notice volume is a plain collider and the body the trigger: a volume and a body
        // still report to both units, while two units' volumes, which overlap all over a
        // crowded map and mean nothing, never make a pair for the contact pass to keep.
        auto* notice = root->AddComponent<engine::CylinderCollider>(
            look.noticeRadius, kNoticeHeight, Vector3{0, kNoticeBottom + kNoticeHeight * 0.5f, 0});

        engine::GameObject* body = world.CreateObject("Body", &root->transform());
        body->SetLayer(kUnitLayer);
        // Only the body is scaled. Its collider grows along, from a radius of 0.45 to 0.675 at
        // scale 1.5, while the notice cylinder on the root keeps the radius given by the look.
        body->transform().SetLocalScale(Vector3::one() * look.bodyScale);
        // The offset is the cylinder's centre: 0.05 + 1.9 / 2 = 1.0, so the unscaled body reaches
        // from 0.05 to 1.95.
        auto* bodyCollider = body->AddComponent<engine::CylinderCollider>(
            kBodyRadius, kBodyHeight, Vector3{0, kBodyLift + kBodyHeight * 0.5f, 0});
        bodyCollider->SetTrigger(true);
        auto* figure = body->AddComponent<engine::MeshRenderer>("stickman");
        auto* animator = body->AddComponent<engine::Animator>();
        engine::GameObject* gun = world.CreateObject("Gun", &body->transform());
        gun->AddComponent<engine::MeshRenderer>("gun");
        Dress(world, &body->transform(), skin, look.tier);
        // The pointer is shared, so a new choice in the store shows at the unit's next SetUnitSet,
        // not at once.
        skin->unionOutfit = assets.unionOutfit;

        engine::GameObject* sprayObject = world.CreateObject("Spray", &root->transform());
        sprayObject->transform().SetLocalPosition({0, 1.0f, 0.5f});
        auto* spray = sprayObject->AddComponent<engine::ParticleSystem>();
        spray->looping = true;
        auto* sprayRenderer = sprayObject->AddComponent<engine::MeshRenderer>("paint_spray");

        engine::GameObject* barObject = world.CreateObject("HealthBar", &root->transform());
        // The bar hangs on the root and does not inherit the body's scale, so its height is
        // multiplied here: 2.6 becomes 3.9 for a figure of scale 1.5.
        barObject->transform().SetLocalPosition({0, kHealthBarHeight * look.bodyScale, 0});
        auto* bar = barObject->AddComponent<HealthBar>();

        animation->animator = animator;
        animation->gunObject = gun;

        unit->dependencyContainerSO = assets.dependencyContainer;
        unit->groupingStorageSO = assets.groupingStorage;
        unit->unitsStorageSO = assets.unitsStorage;
        unit->meshRenderer = figure;
        unit->animatorController = animation;
        unit->paintingParticleSystem = spray;
        unit->particleSystemRenderer = sprayRenderer;
        unit->unitBodyTransform = &body->transform();
        unit->unitBodyCollider = bodyCollider;
        unit->noticeCollider = notice;
        unit->unitSkinController = skin;
        unit->healthBarContainer = &barObject->transform();
        unit->healthSlider = bar;
        unit->cameraTransform = assets.camera;
        return root;
    };
}

UnitLook UnitTemplate::LookOf(const Unit& unit) {
    UnitLook look;
    // Size follows toughness, so a player reads a figure's health at a glance.
    if (unit.unitHealth >= 20) {
        look.bodyScale = 1.5f;
    } else if (unit.unitHealth >= 10) {
        look.bodyScale = 1.25f;
    }
    // Shooters notice enemies two cells off, well inside the distance they shoot at; the
    // others only on the next cell.
    look.noticeRadius = unit.fightType == FightType::LongRange ? 5.8f : 3.2f;
    look.tier = TierOf(unit);
    return look;
}

// The hero check comes first, so a hero of type Easy is still tier 4. Types other than Easy and
// Hard share tier 3.
int UnitTemplate::TierOf(const Unit& unit) {
    if (unit.isHero) return 4;
    switch (unit.unitType) {
        case UnitType::Easy:
            return 1;
        case UnitType::Hard:
            return 2;
        default:
            return 3;
    }
}

// Tiers below 1 fall back to the lowest badge: 0 gives badge_1, 3 gives badge_3, and 4 or more
// gives badge_hero.
std::string UnitTemplate::BadgeOf(int tier) {
    return tier >= 4 ? "badge_hero" : "badge_" + std::to_string(std::max(tier, 1));
}

// The badge is left out of allSetObjects, so it stays visible when DisableAllSetObjects hides the
// wardrobe.
void UnitTemplate::Dress(engine::World& world, engine::Transform* body, UnitSkinController* skin, int tier) {
    AddWardrobe(world, body, skin, kUnionSet);
    AddWardrobe(world, body, skin, kEnemySet);
    AddWardrobe(world, body, skin, kStoreOnly);
    skin->tier = tier;
    const std::string badge = BadgeOf(tier);
    world.CreateObject(badge, body)->AddComponent<engine::MeshRenderer>(badge);
}

// Built on the first call and kept for the rest of the program, so callers may hold the reference.
// Seven ids for each side and two store helmets make 16.
const std::vector<std::string>& UnitTemplate::WardrobeIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all;
        for (const UnitSet* set : {&kUnionSet, &kEnemySet})
            for (const auto* list : {&set->helments, &set->shields, &set->swords})
                all.insert(all.end(), list->begin(), list->end());
        all.insert(all.end(), kStoreOnly.begin(), kStoreOnly.end());
        return all;
    }();
    return ids;
}

// The look is fixed at this moment; a record whose health or type changes later needs another call
// to get a matching template.
void UnitTemplate::AssignPrefabs(UnitsStorage& storage, const TemplateAssets& assets) {
    for (Unit& unit : storage.units) unit.unitPrefab = Make(assets, LookOf(unit));
}

}  // namespace game
