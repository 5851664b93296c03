#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "HexMapWorld.h"
#include "bases/BaseController.h"
#include "core/Tags.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PolygonPrismCollider.h"
#include "hexmap/HexCellTemplate.h"
#include "level/StateGenerator.h"

namespace {
using engine::Vector2;
using engine::Vector3;
using game::ControlType;
using game::HexCell;
using hexmap_test::HexMapWorld;

// A state-like outline: a notched, non-convex polygon over part of the 20 x 20 grid.
// Its corners are placed so that no cell centre lies within 0.05 of the touch distance.
const std::vector<Vector2> kOutline = {{4.1f, 2.7f},   {33.1f, 4.7f},  {36.1f, 19.7f}, {26.1f, 21.7f},
                                       {24.1f, 32.7f}, {30.1f, 43.7f}, {12.1f, 45.7f}, {15.1f, 29.7f},
                                       {6.1f, 25.7f},  {9.1f, 14.7f}};

bool Inside(Vector2 p, const std::vector<Vector2>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float DistanceToOutline(Vector2 p, const std::vector<Vector2>& poly) {
    float best = 1e30f;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vector2 a = poly[j], b = poly[i];
        Vector2 ab = b - a, ap = p - a;
        float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        Vector2 d = ap - ab * t;
        best = std::min(best, std::sqrt(d.x * d.x + d.y * d.y));
    }
    return best;
}

// The cells a shape touches: those whose trigger disc reaches into the outline.
std::set<HexCell*> CellsTouching(const HexMapWorld& m, const std::vector<Vector2>& outline, float reach) {
    std::set<HexCell*> touched;
    for (HexCell* cell : m.grid->cells()) {
        Vector3 p = cell->transform().position();
        Vector2 centre{p.x, p.z};
        float edge = DistanceToOutline(centre, outline);
        // Cells right on the reach would make the expectation a coin toss; the outline is
        // drawn to keep clear of them.
        EXPECT_GT(std::fabs(edge - reach), 0.02f) << cell->coordinates().ToString();
        if (Inside(centre, outline) || edge <= reach) touched.insert(cell);
    }
    return touched;
}

struct HexStateShape : ::testing::Test {
    HexMapWorld m;
    engine::GameObject* shape = nullptr;

    void LowerShape() {
        m.world.LoadScene([&](engine::World& w) {
            shape = w.CreateObject("State");
            shape->SetTag(game::Tags::State);
            shape->AddComponent<engine::PolygonPrismCollider>(kOutline, 0.0f, 3.0f);
            shape->transform().SetPosition({0, 6, 0});
        });
        // Down through the cells' height band and on below it, a step per frame.
        for (float y = 6; y >= -10; y -= 0.5f) {
            shape->transform().SetPosition({0, y, 0});
            m.world.Step(1.0f / 60.0f);
        }
    }
    std::set<HexCell*> MapCells() const {
        std::set<HexCell*> cells;
        for (HexCell* c : m.grid->cells())
            if (!c->IsEmpty()) cells.insert(c);
        return cells;
    }
};

TEST_F(HexStateShape, TurnsExactlyTheCellsUnderItsOutlineIntoMapCells) {
    std::set<HexCell*> expected = CellsTouching(m, kOutline, game::HexCellTemplate::kColliderRadius);
    ASSERT_GT(expected.size(), 60u);
    ASSERT_LT(expected.size(), 300u);
    LowerShape();
    EXPECT_EQ(MapCells(), expected);
    EXPECT_EQ(m.grid->GetAvialableHex(), static_cast<int>(expected.size()));
    for (HexCell* c : expected) EXPECT_EQ(c->HexMeshRenderer()->transform().position().y, 0.0f);

    game::StateGenerator::StateCreatedAction.Raise();
    for (HexCell* c : m.grid->cells()) EXPECT_EQ(c->HexMeshRenderer()->enabled(), expected.count(c) == 1);
}

TEST_F(HexStateShape, ALandingBaseClaimsTheMapCellsItTouches) {
    LowerShape();
    game::BaseController* base = nullptr;
    engine::GameObject* baseObject = nullptr;
    const float radius = 2.2f;  // keeps every cell 0.1 clear of the touch distance
    // Over the outline's lower-left corner, so part of its footprint lies over empty cells.
    const Vector2 spot{5.5f, 4.0f};
    m.world.LoadScene([&](engine::World& w) {
        baseObject = w.CreateObject("Base");
        baseObject->SetTag(game::Tags::UnionBase);
        base = baseObject->AddComponent<game::BaseController>();
        base->groupingStorageSO = &m.groupings;
        base->SetGroupingType(game::GroupingType::Union);
        baseObject->AddComponent<engine::CylinderCollider>(radius, 2.0f);
        baseObject->transform().SetPosition({spot.x, 10, spot.y});
    });
    m.registry.SetUnionBase(base);

    std::set<HexCell*> touched, claimed;
    for (HexCell* c : m.grid->cells()) {
        Vector3 p = c->transform().position();
        float d = std::hypot(p.x - spot.x, p.z - spot.y);
        ASSERT_GT(std::fabs(d - (radius + game::HexCellTemplate::kColliderRadius)), 0.02f);
        if (d <= radius + game::HexCellTemplate::kColliderRadius) {
            touched.insert(c);
            if (!c->IsEmpty()) claimed.insert(c);
        }
    }
    ASSERT_GT(claimed.size(), 1u);
    ASSERT_GT(touched.size(), claimed.size());

    for (float y = 10; y >= 0; y -= 1.0f) {
        baseObject->transform().SetPosition({spot.x, y, spot.y});
        m.world.Step(1.0f / 60.0f);
    }
    m.world.Advance(1.0);

    EXPECT_EQ(m.registry.CountUnionHex(), static_cast<int>(claimed.size()));
    EXPECT_EQ(m.registry.CountEnemyHex(), 0);
    std::set<HexCell*> spawn(base->BaseCellFromSpawn().begin(), base->BaseCellFromSpawn().end());
    EXPECT_EQ(spawn, claimed);
    EXPECT_EQ(base->BaseCellFromSpawn().size(), claimed.size());
    for (HexCell* c : m.grid->cells()) {
        bool isClaimed = claimed.count(c) == 1;
        EXPECT_EQ(c->ControlType(), isClaimed ? ControlType::Union : ControlType::Neutral);
        if (isClaimed) {
            EXPECT_EQ(c->HexMeshRenderer()->materialAt(0).color(), hexmap_test::kUnionColor);
        }
    }
    // The claim redrew the borders: the base's territory is outlined against neutral map cells.
    int outlined = 0;
    for (HexCell* c : claimed) outlined += c->IsBoarder();
    EXPECT_GT(outlined, 0);
}

}  // namespace
