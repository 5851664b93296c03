/*
 * Drives UnitPedestal inside a real World, with time stepped by hand through world.Advance so that
 * a shake or a lift can be looked at halfway. Figures usually come from the template through Make,
 * are then reserved, released or selected, and are judged by their label, active flag, scale and
 * body height. One test assembles a figure by hand to leave out its optional parts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "board/UnitPedestal.h"
#include "board/UnitPedestalTemplate.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/WorldLabel.h"
#include "engine/physics/Collider.h"

namespace {
using engine::Vector3;
using game::UnitPedestal;
using game::UnitType;

class PedestalFigure : public ::testing::Test {
public:
    // gtest builds a new fixture for each test, so no test sees another's world. The member
    // initialiser runs first: the world already exists when the static ClearAll is called.
    PedestalFigure() : world(9) { engine::ChannelBase::ClearAll(); }

    // The tier is not derived from the type: a caller who wants a Tank of tier 3 passes both, or
    // gets a Tank built with tier 1. The type is used twice, to build the template and again on
    // the instance. The returned pointer does not own the figure.
    UnitPedestal* Make(UnitType type, int tier = 1, const game::UnitSet::Outfit* outfit = nullptr) {
        engine::GameObject* object = world.Instantiate(game::UnitPedestalTemplate::Make(type, tier, outfit));
        auto* figure = object->GetComponent<UnitPedestal>();
        figure->SetUnitType(type);
        return figure;
    }
    engine::World world;
};

struct LabelCase {
    UnitType type;
    const char* label;
    // gtest finds this friend by argument-dependent lookup, so a failing case names its unit type
    // instead of dumping the struct's bytes.
    friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << game::ToString(c.type); }
};

class PedestalFigureLabel : public PedestalFigure, public ::testing::WithParamInterface<LabelCase> {};

// Make is left at tier 1 for each case, so the label must follow from the type alone: a Tank still
// reads "LVL. 3".
TEST_P(PedestalFigureLabel, ShowsTheLevelOfItsType) {
    EXPECT_EQ(Make(GetParam().type)->unitLevelText->text, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(UnitPedestal, PedestalFigureLabel,
                         ::testing::Values(LabelCase{UnitType::Easy, "LVL. 1"},
                                           LabelCase{UnitType::Hard, "LVL. 2"},
                                           LabelCase{UnitType::Tank, "LVL. 3"},
                                           LabelCase{UnitType::Nulk, "LVL. <color=red>MAX.</color>"},
                                           LabelCase{UnitType::Vinom, "LVL. <color=red>MAX.</color>"},
                                           LabelCase{UnitType::NulkBuster, "LVL. <color=red>MAX.</color>"},
                                           LabelCase{UnitType::None, "LVL. <color=red>MAX.</color>"}));

TEST_F(PedestalFigure, ReserveHidesAndFreesReleaseShowsAndTakes) {
    UnitPedestal* figure = Make(UnitType::Easy);
    // Switched off by hand so that the later check proves Release enables the collider, rather
    // than finding it still on.
    figure->Collider()->SetEnabled(false);
    figure->Reserve();
    EXPECT_FALSE(figure->gameObject().activeSelf());
    EXPECT_FALSE(figure->IsBusy());
    // Copied after Reserve and compared in both words below, so a single draw from the world's
    // generator during Release would show.
    const engine::Random::State before = world.random().GetState();
    figure->Release();
    EXPECT_TRUE(figure->gameObject().activeSelf());
    EXPECT_TRUE(figure->IsBusy());
    EXPECT_TRUE(figure->Collider()->enabled());
    ASSERT_NE(figure->CurrencySet(), nullptr);
    EXPECT_TRUE(figure->CurrencySet()->isUnion) << "the board's figures are the player's";
    EXPECT_EQ(world.random().GetState().s0, before.s0) << "dressing a figure leaves the fight's generator";
    EXPECT_EQ(world.random().GetState().s1, before.s1);
}

TEST_F(PedestalFigure, WithoutAnimatorSkinOrSkinnedRendererItStillWorksAndTintsItsDefaultRenderers) {
    engine::GameObject* object = world.CreateObject("Bare");
    engine::GameObject* body = world.CreateObject("Body", &object->transform());
    auto* a = body->AddComponent<engine::MeshRenderer>("stickman", 2);
    auto* b = body->AddComponent<engine::MeshRenderer>("stickman", 2);
    auto* figure = object->AddComponent<UnitPedestal>();
    figure->defaultMeshRenderer = {a, b};
    // Only slot 1 may take the tint; slot 0 of the first renderer is read back as white to prove
    // it.
    figure->materialChangeIndex = 1;
    figure->SetStickmanColor({0, 1, 0, 1});
    EXPECT_EQ(a->materialAt(1).GetColor("_Color"), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(b->materialAt(1).GetColor("_Color"), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(a->materialAt(0).GetColor("_Color"), engine::Color::white());
    figure->Release();
    EXPECT_EQ(figure->CurrencySet(), nullptr);
    figure->SelectedToMarge();
    world.Advance(1);
    EXPECT_EQ(figure->Collider(), nullptr);
}

// Nothing is released or advanced here, so the animator must already hold the index when Make
// returns.
TEST_F(PedestalFigure, TheIdleAnimationIsChosenWhenTheFigureIsMade) {
    UnitPedestal* figure = Make(UnitType::Hard);
    EXPECT_EQ(figure->animator->GetInteger("Idle"), figure->idleIndex);
}

TEST_F(PedestalFigure, SelectedTwiceCompletesTheFirstShakeAndStaysLifted) {
    UnitPedestal* figure = Make(UnitType::Easy);
    figure->Release();
    const float rest = figure->DefaultY();
    figure->SelectedToMarge();
    world.Advance(0.2);
    EXPECT_NE(figure->transform().localScale(), Vector3::one()) << "mid-shake";
    // No time passes between this call and the next check, so the scale must snap back at once.
    // Otherwise the second shake would start from a distorted size.
    figure->SelectedToMarge();
    EXPECT_EQ(figure->transform().localScale(), Vector3::one())
        << "the first shake was completed, back at the figure's one size";
    world.Advance(1);
    EXPECT_EQ(figure->transform().localScale(), Vector3::one()) << "a candidate never grows";
    // The lift is 1.5 above the rest height, not 3: a second selection does not add to the first.
    EXPECT_FLOAT_EQ(figure->bodyTransform->localPosition().y, rest + 1.5f);

    figure->DeselectedToMare();
    // The body sinks gradually: still above rest after 0.25, landed by 0.55 in total.
    world.Advance(0.25);
    EXPECT_GT(figure->bodyTransform->localPosition().y, rest);
    world.Advance(0.3);
    EXPECT_FLOAT_EQ(figure->bodyTransform->localPosition().y, rest);
}

// What a player sees of a figure, its label left out: the body's size and every piece shown on it.
std::string Picture(UnitPedestal* figure) {
    std::string picture = std::to_string(figure->bodyTransform->localScale().x);
    for (engine::Transform* child : figure->bodyTransform->children())
        if (child->gameObject().activeSelf()) picture += " " + child->gameObject().name();
    return picture;
}

TEST_F(PedestalFigure, TheFourTiersLookApartWithoutTheirLabelsAndWearTheChosenOutfit) {
    const std::pair<UnitType, int> tiers[] = {
        {UnitType::Easy, 1}, {UnitType::Hard, 2}, {UnitType::Tank, 3}, {UnitType::Nulk, 4}};
    std::set<std::string> pictures;
    // Starting from 0 demands a positive first scale. Each later one is compared with the figure
    // before it, so the table must stay in rising tier order.
    float scale = 0;
    for (const auto& [type, tier] : tiers) {
        UnitPedestal* figure = Make(type, tier);
        figure->Release();
        EXPECT_GT(figure->bodyTransform->localScale().x, scale) << "each tier is bigger";
        scale = figure->bodyTransform->localScale().x;
        pictures.insert(Picture(figure));
    }
    EXPECT_EQ(pictures.size(), 4u);

    const game::UnitSet::Outfit marshal{"helmet_marshal", "shield_star", "sword_sabre"};
    UnitPedestal* dressed = Make(UnitType::Tank, 3, &marshal);
    dressed->Release();
    // Pieces appear in the order of the body's children, not of the outfit, which names the helmet
    // first. An extra active child would lengthen the text and fail the test.
    EXPECT_EQ(Picture(dressed), std::to_string(dressed->bodyTransform->localScale().x) +
                                    " shield_star sword_sabre helmet_marshal badge_3");
}

}  // namespace
