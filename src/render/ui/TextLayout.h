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
    // The character at byte `at` into `out`; returns the byte after it (at + 1 for a byte
    // that is not UTF-8, which decodes as U+FFFD).
    static size_t DecodeAt(std::string_view text, size_t at, char32_t& out);
    static bool IsCjk(char32_t c);

    static TextBlock Layout(const std::vector<engine::TextRun>& runs, float fontSize, engine::Vector2 box,
                            engine::TextAnchor alignment, GlyphSource& glyphs, bool wrap = true);
    // The same into `out`, reusing its storage and this layout's own: a label that changes
    // every frame (a counter, a fading colour) is laid out again without touching the heap
    // once the buffers have grown to its size.
    void LayoutInto(TextBlock& out, const std::vector<engine::TextRun>& runs, float fontSize,
                    engine::Vector2 box, engine::TextAnchor alignment, GlyphSource& glyphs, bool wrap = true);

private:
    struct Char {
        char32_t code;
        const GlyphBox* glyph;
        const engine::TextRun* run;
    };
    struct Line {
        size_t begin, end;
        float width;
    };
    static void BreakLines(const std::vector<Char>& chars, float fontSize, float maxWidth, bool wrap,
                           std::vector<Line>& lines);

    std::vector<Char> chars_;
    std::vector<Line> lines_;
};

}  // namespace render
