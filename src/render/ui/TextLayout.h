#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "render/ui/GlyphSource.h"

namespace render {

// A glyph's quad inside the text's box (origin at the box's bottom-left, y up, canvas units).
struct PlacedGlyph {
    engine::Vector2 min, max;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    engine::Color color;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    // Width of each line, trailing spaces left out, and the baseline it sits on.
    std::vector<float> lineWidths;
    std::vector<float> baselines;
};

// Breaks a label into lines that fit its box and places every glyph: lines wrap at spaces,
// or between any two CJK characters (those texts have no spaces), and a word wider than the
// box is cut where it overflows. Text taller than the box runs over its edges rather than
// losing lines, so nothing a player must read is hidden.
class TextLayout {
public:
    // Bytes that are not UTF-8 come out as U+FFFD, one per byte.
    static std::u32string DecodeUtf8(std::string_view text);
    static bool IsCjk(char32_t c);

    static TextBlock Layout(const std::vector<engine::TextRun>& runs, float fontSize, engine::Vector2 box,
                            engine::TextAnchor alignment, GlyphSource& glyphs, bool wrap = true);
};

}  // namespace render
