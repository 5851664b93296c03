#pragma once

#include "engine/Math.h"
#include "units/GroupingStorage.h"

namespace testing_support {

// Colours that are easy to tell apart in assertions: territory colours are pure channels,
// the two sides' base colours darker, their figure colours halves.
inline const engine::Color kUnionColor{0, 0, 1, 1};
inline const engine::Color kEnemy1Color{1, 0, 0, 1};
inline const engine::Color kEnemy2Color{0, 1, 0, 1};
inline const engine::Color kEnemy3Color{1, 1, 0, 1};
inline const engine::Color kUnionBaseColor{0, 0, 0.6f, 1};
inline const engine::Color kEnemy1BaseColor{0.6f, 0, 0, 1};
inline const engine::Color kUnionStickmans{0, 0, 0.5f, 1};
inline const engine::Color kEnemy1Stickmans{0.5f, 0, 0, 1};
// Unowned cells, apart from every faction colour.
inline const engine::Color kCellColor{0.9f, 0.9f, 0.9f, 1};

// The four factions in those colours, with the shipped icons.
inline game::GroupingStorage TestGroupings() {
    static const char* const kSprites[] = {"icon_union", "icon_enemy_01", "icon_enemy_02", "icon_enemy_03"};
    game::GroupingStorage storage;
    auto add = [&](game::GroupingType type, engine::Color color, engine::Color base,
                   engine::Color stickmans) {
        game::Grouping g;
        g.groupingType = type;
        g.sprite = kSprites[static_cast<int>(type)];
        g.color = color;
        g.colorIcon = color;
        g.colorBase = base;
        g.colorStickmans = stickmans;
        storage.grouping.push_back(g);
    };
    add(game::GroupingType::Union, kUnionColor, kUnionBaseColor, kUnionStickmans);
    add(game::GroupingType::EnemyGroup_01, kEnemy1Color, kEnemy1BaseColor, kEnemy1Stickmans);
    add(game::GroupingType::EnemyGroup_02, kEnemy2Color, kEnemy2Color, kEnemy2Color);
    add(game::GroupingType::EnemyGroup_03, kEnemy3Color, kEnemy3Color, kEnemy3Color);
    return storage;
}

}  // namespace testing_support
