#pragma once

namespace render {

// One glyph as text layout sees it, in ems (1 = the font size). The quad is placed from the
// pen on the baseline, y up; uv is where its picture lies in the atlas (0..1).
struct GlyphBox {
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Spaces and glyphs that found no room in the atlas move the pen but draw nothing.
    bool visible = false;
};

// Where layout gets its glyphs and line metrics from; the font set in the game, a table of
// made-up boxes in tests.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual const GlyphBox& Glyph(char32_t codepoint, bool bold) = 0;
    // Line metrics of the main face in ems; descent is negative.
    virtual float ascent() const = 0;
    virtual float descent() const = 0;
    virtual float lineGap() const = 0;
};

}  // namespace render
