/*
 * Turns a direction by plain arithmetic on its value, 0 to 5, and folds a result that leaves that
 * range back in by adding or taking six.
 */
#include "hexmap/HexDirectionExtensions.h"

namespace game {
namespace {
HexDirection FromInt(int value) {
    return static_cast<HexDirection>(value);
}
int ToInt(HexDirection direction) {
    return static_cast<int>(direction);
}
}  // namespace

HexDirection HexDirectionExtensions::Opposite(HexDirection direction) {
    int d = ToInt(direction);
    return FromInt(d < 3 ? d + 3 : d - 3);
}

HexDirection HexDirectionExtensions::Previous(HexDirection direction) {
    return direction == HexDirection::NE ? HexDirection::NW : FromInt(ToInt(direction) - 1);
}

HexDirection HexDirectionExtensions::Next(HexDirection direction) {
    return direction == HexDirection::NW ? HexDirection::NE : FromInt(ToInt(direction) + 1);
}

HexDirection HexDirectionExtensions::Previous2(HexDirection direction) {
    // W (4) less 2 is SE (2) as it stands; E (1) less 2 is -1, which folds to NW (5).
    int d = ToInt(direction) - 2;
    return FromInt(d >= 0 ? d : d + 6);
}

HexDirection HexDirectionExtensions::Next2(HexDirection direction) {
    int d = ToInt(direction) + 2;
    return FromInt(d <= 5 ? d : d - 6);
}

}  // namespace game
