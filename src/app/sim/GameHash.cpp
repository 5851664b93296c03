/*
 * Feeds the state of the level into one running hash in a fixed order: cells, busy units, bases,
 * then the saved records as JSON. The order is part of the result, so the same units listed
 * differently give another value.
 */
#include "app/sim/GameHash.h"

#include <cstdio>
#include <string_view>

#include "bases/BaseController.h"
#include "engine/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "scene/Game.h"
#include "units/UnitController.h"

namespace sim {
namespace {
// FNV-1a, 64 bits.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Byte(uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    }
    // Eight bytes, lowest first, whatever the machine's own byte order; -1 goes in as eight bytes
    // of 0xff.
    void Int(int64_t v) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    // The length goes first, so "ab" then "c" differs from "a" then "bc".
    void Text(std::string_view s) {
        Int(static_cast<int64_t>(s.size()));
        for (char c : s) Byte(static_cast<uint8_t>(c));
    }
};
}  // namespace

uint64_t GameHash::Of(game::Game& game) {
    Fnv f;
    game::HexGrid* grid = game.scene().hexGrid;
    for (game::HexCell* cell : grid->cells()) {
        f.Int(static_cast<int>(cell->ControlType()));
        f.Int(static_cast<int>(cell->CellState()));
        f.Int(cell->IsEmpty() ? 1 : 0);
        f.Int(cell->IsEnviroment() ? 1 : 0);
    }
    if (std::vector<game::UnitController*>* units = game.registry().UnitControllers()) {
        for (game::UnitController* unit : *units) {
            if (!unit->IsBusy()) continue;
            f.Int(static_cast<int>(unit->UnitType()));
            f.Int(static_cast<int>(unit->GroupingType()));
            f.Int(unit->UnitHealth());
            // The position is reduced to a cell index, which keeps floating-point values out; -1
            // stands for no cell.
            game::HexCell* at = grid->GetCell(unit->transform().position());
            f.Int(at ? at->gridIndex() : -1);
        }
    }
    // A missing base still adds -1, so the other one's health keeps its place.
    for (game::BaseController* base : {game.registry().UnionBase(), game.registry().EnemyBase()})
        f.Int(base ? base->BaseHealth() : -1);
    f.Text(engine::JsonRecord::ToJson(game.playerStorage().ConcretePlayer()));
    f.Text(engine::JsonRecord::ToJson(game.stateStorage().Country()));
    return f.h;
}

std::string GameHash::Hex(uint64_t hash) {
    // Sixteen digits and the terminating zero.
    char buffer[17];
    std::snprintf(buffer, sizeof(buffer), "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

}  // namespace sim
