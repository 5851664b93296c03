#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Math.h"

namespace game {

// One faction's looks: its icon and the four colours its territory, icon, base and
// figures are drawn in. Editor data, read only at run time.
struct Grouping {
    GroupingType groupingType = GroupingType::Union;
    // Sprite id of the faction icon.
    std::string sprite;
    engine::Color color;
    engine::Color colorIcon;
    engine::Color colorBase;
    engine::Color colorStickmans;

    GroupingType Type() const { return groupingType; }
    const std::string& Sprite() const { return sprite; }
    engine::Color Color() const { return color; }
    engine::Color UseColorToIcon() const { return colorIcon; }
    engine::Color ColorBase() const { return colorBase; }
    engine::Color ColorStickmans() const { return colorStickmans; }

    template <class V>
    void Fields(V& v) {
        v("groupingType", groupingType);
        v("sprite", sprite);
        v("color", color);
        v("colorIcon", colorIcon);
        v("colorBase", colorBase);
        v("colorStickmans", colorStickmans);
    }
};

}  // namespace game
