#pragma once

#include "core/TemplateAssets.h"

namespace testing_support {

// The data assets of a test world that names its members as the level worlds do (registry,
// groupings, gameStorage, player, states); the catalogue is the world's own choice.
template <typename World>
game::TemplateAssets AssetsOf(World& world) {
    game::TemplateAssets assets;
    assets.dependencyContainer = &world.registry;
    assets.groupingStorage = &world.groupings;
    assets.gameStorage = &world.gameStorage;
    assets.playerStorage = &world.player;
    assets.stateStorage = &world.states;
    return assets;
}

}  // namespace testing_support
