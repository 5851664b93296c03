#pragma once

#include "hexmap/HexDirection.h"

namespace game {

// Turning arithmetic on directions; every result wraps around the hexagon.
struct HexDirectionExtensions {
    static HexDirection Opposite(HexDirection direction);
    static HexDirection Previous(HexDirection direction);
    static HexDirection Next(HexDirection direction);
    static HexDirection Previous2(HexDirection direction);
    static HexDirection Next2(HexDirection direction);
};

}  // namespace game
