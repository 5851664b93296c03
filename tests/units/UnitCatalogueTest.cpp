/*
 * Checks the unit catalogue, then the parts of a spawned unit that depend on its state, tier and
 * side. The storage tests cover lookups, defaults, refused files and reloads, mostly by editing
 * the parsed units.json and loading the result. The shipped-data tests hold the real numbers to
 * balance rules, using a model of the enemy's draw to turn thresholds into chances. The animator
 * and skin tests run inside a UnitsWorld, whose roster supplies the units. Each test sets up its
 * own storage or world, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "UnitsWorld.h"
#include "core/ContentFile.h"
#include "engine/GameObject.h"
#include "engine/graphics/Animator.h"
#include "units/UnitAnimatorController.h"
#include "units/UnitSkinController.h"

namespace {
using game::FightType;
using game::Unit;
using game::UnitsStorage;
using game::UnitState;
using game::UnitType;
using units_test::ContentPath;

TEST(UnitsStorage, LookupsTakeTheFirstRecordInCatalogueOrder) {
    UnitsStorage storage;
    EXPECT_EQ(storage.GetUnit(UnitType::Easy), nullptr);
    EXPECT_TRUE(storage.GetHeroUnits().empty());
    Unit first, second, hero;
    first.unitType = second.unitType = UnitType::Tank;
    first.unitHealth = 11;
    second.unitHealth = 22;
    hero.unitType = UnitType::Vinom;
    hero.isHero = true;
    // The hero sits between the two tanks, so the lookup must answer 11, from the first tank, and
    // the hero list must pick out the middle record alone.
    storage.units = {first, hero, second};
    ASSERT_NE(storage.GetUnit(UnitType::Tank), nullptr);
    EXPECT_EQ(storage.GetUnit(UnitType::Tank)->UnitHealth(), 11);
    EXPECT_EQ(storage.GetUnit(UnitType::None), nullptr);
    ASSERT_EQ(storage.GetHeroUnits().size(), 1u);
    EXPECT_EQ(storage.GetHeroUnits()[0].UnitType(), UnitType::Vinom);
}

TEST(UnitsStorage, ANewRecordHoldsTheDesignersDefaults) {
    // These values belong to records built in code. A file that leaves out unitPrice, for one, is
    // refused and does not fall back on the default here.
    const Unit unit;
    EXPECT_EQ(unit.UnitType(), UnitType::Easy);
    EXPECT_FALSE(unit.IsHero());
    EXPECT_EQ(unit.FightType(), FightType::ShortRange);
    EXPECT_EQ(unit.UnitHealth(), 5);
    EXPECT_FLOAT_EQ(unit.UnitSpeed(), 0.2f);
    EXPECT_FLOAT_EQ(unit.UnitDurationPainting(), 0.1f);
    EXPECT_EQ(unit.UnitPaintCellCount(), 1);
    EXPECT_FLOAT_EQ(unit.WaitForShoot(), 0.5f);
    EXPECT_EQ(unit.UnitDamage(), 1);
    EXPECT_EQ(unit.UnitPrice(), 1);
    const UnitsStorage storage;
    EXPECT_FLOAT_EQ(storage.TimeToFindNewPath(), 1.0f);
    EXPECT_EQ(storage.CountSpawnUnits(), 3);
    EXPECT_EQ(storage.Turrel().TurrelHealth(), 500);
}

TEST(UnitsStorage, AFileThatDoesNotFitIsRefusedWholeNamingTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The first three texts parse and are refused by LoadFromJson; the last is cut short and
    // already fails in the parser.
    const Case cases[] = {
        {R"({"units": [{"unitType": 2, "unitHelth": 9}]})", "units[0].unitHelth"},
        {R"({"countSpawnUnits": "three"})", "countSpawnUnits"},
        {R"([1, 2])", "expected an object"},
        {R"({"units": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UnitsStorage storage;
        // Seven differs from the default of 3, so the check at the end catches a reset to defaults
        // as well as a partly applied file.
        storage.countSpawnUnits = 7;
        std::string error;
        game::ContentFile::Result parsed = game::ContentFile::Parse(c.text, "units.json");
        // Only well-formed text reaches the storage. A parser error is copied into the same
        // string, so both stages answer to the same checks on file name and place.
        bool ok = parsed.ok ? storage.LoadFromJson(parsed.json, "units.json", error) : false;
        if (!parsed.ok) error = parsed.error;
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find("units.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_EQ(storage.countSpawnUnits, 7);
    }
    UnitsStorage storage;
    std::string error;
    EXPECT_FALSE(storage.LoadFromFile(ContentPath("no-such-units.json"), error));
    EXPECT_NE(error.find("no-such-units.json"), std::string::npos) << error;
}

TEST(UnitsStorage, TemplatesSurviveAReload) {
    UnitsStorage storage;
    Unit easy;
    // The template is a function, which the JSON cannot carry. A stub returning null is enough,
    // since the test asks only whether it is still set and never calls it.
    easy.unitPrefab = [](engine::World&, engine::Transform*) -> engine::GameObject* { return nullptr; };
    storage.units = {easy};
    std::string error;
    game::ContentFile::Result parsed = game::ContentFile::Read(ContentPath("units.json"));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // Cutting the list to its first record makes the result easy to pin down. Calling array()
    // explicitly keeps the single element wrapped in a list.
    parsed.json["units"] = engine::ordered_json::array({parsed.json["units"][0]});
    // The changed health proves that the reload really took the new data; without it, a load that
    // did nothing would also keep the template.
    parsed.json["units"][0]["unitHealth"] = 9;
    ASSERT_TRUE(storage.LoadFromJson(parsed.json, "units.json", error)) << error;
    ASSERT_EQ(storage.units.size(), 1u);
    EXPECT_EQ(storage.units[0].unitHealth, 9);
    EXPECT_TRUE(static_cast<bool>(storage.units[0].unitPrefab));
}

// A catalogue that would make a level allocate without end, spawn negative crowds or run on
// defaults nobody chose is refused, naming the file and the key's place.
TEST(UnitsStorage, MissingKeysUnknownTypesAndCountsOutOfRangeAreRefused) {
    using J = engine::ordered_json;
    struct Case {
        std::function<void(J&)> change;
        const char* error;
    };
    // Messages that stop at "is not between" leave the upper limit open, so that limit can change
    // without touching the test. The speed is set to the integer 0 but is reported as 0.0, because
    // the field is a float.
    const Case cases[] = {
        {[](J& j) { j.erase("timeToFindNewPath"); }, "units.json: timeToFindNewPath: is missing"},
        {[](J& j) { j["units"][2].erase("unitPrice"); }, "units.json: units[2].unitPrice: is missing"},
        {[](J& j) { j["countSpawnUnits"] = 2000000000; },
         "units.json: countSpawnUnits: 2000000000 is not between 1 and 50"},
        {[](J& j) { j["countSpawnUnits"] = -3; }, "units.json: countSpawnUnits: -3 is not between 1 and 50"},
        {[](J& j) { j["units"][1]["unitHealth"] = -5; },
         "units.json: units[1].unitHealth: -5 is not between 1 and 1000000"},
        {[](J& j) { j["units"][1]["unitSpeed"] = 0; }, "units.json: units[1].unitSpeed: 0.0 is not between"},
        {[](J& j) { j["units"][0]["unitType"] = 42; },
         "units.json: units[0].unitType: 42 is not one of Easy, Hard, Tank, Nulk, Vinom, NulkBuster, None"},
        {[](J& j) { j["units"][0]["fightType"] = 2; },
         "units.json: units[0].fightType: 2 is not one of ShortRange, LongRange"},
        {[](J& j) { j["turrel"]["turrelHealth"] = 0; }, "units.json: turrel.turrelHealth: 0 is not between"},
    };
    for (const Case& c : cases) {
        // The file is read afresh for every case, so each catalogue has exactly one fault and no
        // earlier edit can cause the refusal.
        game::ContentFile::Result parsed = game::ContentFile::Read(ContentPath("units.json"));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        c.change(parsed.json);
        UnitsStorage storage;
        std::string error;
        EXPECT_FALSE(storage.LoadFromJson(parsed.json, "units.json", error)) << parsed.json.dump();
        // rfind with position 0 matches only at the very start, making this a "starts with" test:
        // file and place must come first, and the rest of the message is free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
        // Valid records ahead of the bad one must not stay behind either: with units[2] broken,
        // units[0] and units[1] are dropped too.
        EXPECT_TRUE(storage.units.empty());
    }
}

// The shipped catalogue. The enemy base draws a type when its threshold, lowered by 5 per
// level, is below a roll of 0..99, then picks uniformly among the types drawn and its own
// hero; these are the chances that gives.
std::map<UnitType, double> EnemyDraw(const UnitsStorage& catalogue, int level, UnitType enemyHero) {
    std::map<UnitType, double> chance;
    for (int roll = 0; roll < 100; ++roll) {
        std::vector<UnitType> candidates;
        for (const Unit& unit : catalogue.units) {
            // Heroes other than the enemy's own never enter the draw: with Vinom as enemyHero,
            // NulkBuster is skipped at every roll.
            if (unit.isHero && unit.unitType != enemyHero) continue;
            // A threshold of 60 at level 1 becomes 55, so rolls 56 to 99 pass, 44 in 100. At level
            // 10 it becomes 10, and 89 rolls pass. Below zero, every roll passes.
            if (unit.spawnProbability - level * 5 < roll) candidates.push_back(unit.unitType);
        }
        // Each roll weighs 1/100, shared equally by its candidates: three candidates get 1/300
        // each. A roll without candidates adds nothing and divides by nothing, so the chances may
        // sum to less than 1.
        for (UnitType type : candidates) chance[type] += 1.0 / 100.0 / static_cast<double>(candidates.size());
    }
    return chance;
}

TEST(ShippedUnits, OneRecordPerPlayableTypeAndThreeHeroes) {
    UnitsStorage catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.LoadFromFile(ContentPath("units.json"), error)) << error;
    std::set<UnitType> types;
    // insert reports false for a type already in the set, which is how a second record of one type
    // is caught.
    for (const Unit& unit : catalogue.units) EXPECT_TRUE(types.insert(unit.unitType).second);
    EXPECT_EQ(types, (std::set<UnitType>{UnitType::Easy, UnitType::Hard, UnitType::Tank, UnitType::Nulk,
                                         UnitType::Vinom, UnitType::NulkBuster}));
    ASSERT_EQ(catalogue.GetHeroUnits().size(), 3u);
    for (const Unit& hero : catalogue.GetHeroUnits()) EXPECT_NE(hero.unitType, UnitType::Easy);
    for (const Unit& unit : catalogue.units) {
        EXPECT_GT(unit.unitHealth, 0);
        EXPECT_GT(unit.unitSpeed, 0);
        EXPECT_GT(unit.unitDamage, 0);
        // The strength formula in the next test divides by this wait for long-range units, so zero
        // would make it meaningless.
        EXPECT_GT(unit.waitForShoot, 0);
        EXPECT_GE(unit.unitPaintCellCount, 1);
    }
}

TEST(ShippedUnits, EachMergeIsWorthMoreAndTheTankIsTheToughSlowOne) {
    UnitsStorage catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.LoadFromFile(ContentPath("units.json"), error)) << error;
    // GetUnit answers null for a type without a record, so these three dereferences rely on the
    // shipped file holding all of them.
    const Unit& easy = *catalogue.GetUnit(UnitType::Easy);
    const Unit& hard = *catalogue.GetUnit(UnitType::Hard);
    const Unit& tank = *catalogue.GetUnit(UnitType::Tank);
    // Health times damage per second: the strength of a unit in a fight of attrition.
    auto strength = [](const Unit& u) {
        // Short-range units hit every 0.3 s whatever their waitForShoot says. Health 5 and damage
        // 1 give about 16.7 at short range, but 10 for a long-range unit that waits 0.5 s.
        float interval = u.fightType == FightType::ShortRange ? 0.3f : u.waitForShoot;
        return static_cast<float>(u.unitHealth * u.unitDamage) / interval;
    };
    EXPECT_LT(easy.unitPrice, hard.unitPrice);
    EXPECT_LT(hard.unitPrice, tank.unitPrice);
    EXPECT_LT(strength(easy), strength(hard));
    EXPECT_LT(strength(hard), strength(tank));
    EXPECT_GT(tank.unitHealth, hard.unitHealth);
    EXPECT_GT(tank.unitSpeed, easy.unitSpeed);  // seconds per cell: larger is slower
    EXPECT_GT(tank.unitSpeed, hard.unitSpeed);
    for (const Unit& hero : catalogue.GetHeroUnits()) {
        EXPECT_GT(hero.unitPrice, tank.unitPrice);
        EXPECT_GT(strength(hero), 1.5f * strength(tank)) << static_cast<int>(hero.unitType);
    }
}

TEST(ShippedUnits, TheEnemyFieldsWeakTypesOftenAndItsHeroRarelyAtFirstThenMoreOften) {
    UnitsStorage catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.LoadFromFile(ContentPath("units.json"), error)) << error;
    for (const Unit& hero : catalogue.GetHeroUnits()) {
        SCOPED_TRACE(static_cast<int>(hero.unitType));
        // Not const, because operator[] inserts 0.0 for a type that was never drawn; such a type
        // then fails the checks as a plain zero.
        auto first = EnemyDraw(catalogue, 1, hero.unitType);
        EXPECT_GT(first[UnitType::Easy], 0.4);
        EXPECT_GT(first[UnitType::Easy], first[UnitType::Hard]);
        EXPECT_GT(first[UnitType::Hard], first[UnitType::Tank]);
        EXPECT_GT(first[hero.unitType], 0.0);
        EXPECT_LT(first[hero.unitType], 0.06);
        double previous = first[hero.unitType];
        // Each level is compared with the one before it, so the hero's chance must rise strictly
        // over levels 1, 3, 6 and 10. Ending above 0.12 after starting below 0.06 means it more
        // than doubles.
        for (int level : {3, 6, 10}) {
            auto later = EnemyDraw(catalogue, level, hero.unitType);
            EXPECT_GT(later[hero.unitType], previous) << level;
            previous = later[hero.unitType];
        }
        EXPECT_GT(previous, 0.12);
    }
}

TEST(UnitAnimator, StatesSetTheThreeFlagsAndOnlyVictoryPutsTheWeaponAway) {
    units_test::UnitsWorld m;
    auto* animation =
        m.roster->unitControllers.front()->gameObject().GetComponent<game::UnitAnimatorController>();
    ASSERT_TRUE(animation && animation->Animator() && animation->gunObject);
    struct Case {
        UnitState state;
        bool run, looking, happy, gun;
    };
    // One animator goes through all the rows in order, so a flag left over from the row before
    // shows up. Wait follows Happy to prove the gun comes back, and the closing Move proves that
    // Run can be set again.
    const Case cases[] = {
        {UnitState::Move, true, false, false, true},        {UnitState::Looking, false, true, false, true},
        {UnitState::Happy, false, false, true, false},      {UnitState::Wait, false, false, false, true},
        {UnitState::Painting, false, false, false, true},   {UnitState::Battle, false, false, false, true},
        {UnitState::BaseAttack, false, false, false, true}, {UnitState::Move, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        animation->SetAnimation(c.state);
        EXPECT_EQ(animation->animator->GetBool("Run"), c.run);
        EXPECT_EQ(animation->animator->GetBool("looking"), c.looking);
        EXPECT_EQ(animation->animator->GetBool("Happy"), c.happy);
        EXPECT_EQ(animation->gunObject->activeSelf(), c.gun);
    }
    game::UnitAnimatorController bare;
    bare.SetAnimation(UnitState::Happy);  // no animator: nothing to do
}

// Each tier wears more of its outfit: LVL 1 the helmet, LVL 2 the sword too, LVL 3 the shield.
TEST(UnitSkin, EachSpawnDrawsAnOutfitOfTheUnitsSideAndShowsWhatItsTierWears) {
    units_test::UnitsWorld m;
    m.Open({{5, 5}});
    units_test::UnitsWorld::Own(m.Cell(5, 5), game::ControlType::Union);
    const std::pair<UnitType, int> tiers[] = {{UnitType::Easy, 1}, {UnitType::Hard, 2}, {UnitType::Tank, 3}};
    for (const auto& [type, pieces] : tiers)
        for (game::GroupingType side : {game::GroupingType::Union, game::GroupingType::EnemyGroup_02}) {
            SCOPED_TRACE(std::string(ToString(type)) + " " + std::string(ToString(side)));
            game::UnitController* unit = m.Spawn(type, side, m.Cell(5, 5));
            ASSERT_NE(unit, nullptr);
            const game::UnitSkinController* skin = unit->unitSkinController;
            ASSERT_NE(skin, nullptr);
            // Sets are told apart only by isUnion, so EnemyGroup_02 looks for one marked false.
            const game::UnitSet* set = nullptr;
            for (const game::UnitSet& s : skin->unitSets)
                if (s.isUnion == (side == game::GroupingType::Union)) set = &s;
            ASSERT_NE(set, nullptr);
            const auto& outfit = skin->outfit();
            // All three names are checked at every tier: an Easy unit shows only its helmet, yet
            // its shield and sword must also come from its own side's lists.
            EXPECT_NE(std::find(set->helments.begin(), set->helments.end(), outfit.helment),
                      set->helments.end());
            EXPECT_NE(std::find(set->shields.begin(), set->shields.end(), outfit.shield), set->shields.end());
            EXPECT_NE(std::find(set->swords.begin(), set->swords.end(), outfit.sword), set->swords.end());
            // The name check alone would pass with nothing shown, and the count alone would pass
            // with a piece from another outfit; together they rule out both.
            int shown = 0;
            for (engine::GameObject* item : skin->allSetObjects) {
                if (!item->activeSelf()) continue;
                ++shown;
                EXPECT_TRUE(item->name() == outfit.helment || item->name() == outfit.shield ||
                            item->name() == outfit.sword);
            }
            EXPECT_EQ(shown, pieces);
        }
}

TEST(UnitSkin, SingleItemListsAlwaysGiveTheSameOutfit) {
    game::UnitSet set{true, {"kepi"}, {"star"}, {"sabre"}};
    engine::Random random(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(set.GetUnitSet(random), (game::UnitSet::Outfit{"kepi", "star", "sabre"}));
    std::set<std::string> helmets;
    // The generator runs on from the draws above. With equal chances, 60 draws miss one of three
    // helmets less than once in a billion runs, and the fixed seed makes the result repeat.
    game::UnitSet wide{false, {"a", "b", "c"}, {"s"}, {"w"}};
    for (int i = 0; i < 60; ++i) helmets.insert(wide.GetUnitSet(random).helment);
    EXPECT_EQ(helmets.size(), 3u);
}

}  // namespace
