#pragma once

namespace game {

// How the portrait screen is shared during a level, as fractions of its height from the
// bottom: the merge board's tray fills the lowest band, the paint bar sits on the tray's
// top edge, the territory bars hang from the top, and the map is framed in between so
// that nothing of the HUD or the board stands over a base.
struct ScreenLayout {
    static constexpr float kBoardTop = 0.25f;
    static constexpr float kPaintBarCentre = kBoardTop + 0.012f;
    // Above the merge hint, which stands just over the paint bar.
    static constexpr float kMapBottom = 0.34f;
    static constexpr float kMapTop = 0.82f;
    // The map keeps this much of the width free at each side.
    static constexpr float kMapSide = 0.03f;
};

}  // namespace game
