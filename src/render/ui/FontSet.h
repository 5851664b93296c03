#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/ui/Atlas.h"
#include "render/ui/FontFace.h"
#include "render/ui/FontFinder.h"
#include "render/ui/GlyphSource.h"

namespace render {

// The faces the UI writes with: regular and bold Latin, and a CJK face for the characters the
// Latin ones lack. Glyphs are baked once, at start-up for the texts the game is known to
// show, later on first use for anything else.
class FontSet final : public GlyphSource {
public:
    // Texels per em of the baked fields and the field's reach around each glyph.
    static constexpr float kEmPixels = 48;
    static constexpr int kPadding = 6;

    explicit FontSet(Atlas& atlas) : atlas_(atlas) {}

    bool Load(const FontFiles& files, std::string& error);
    // Bakes the printable ASCII range and the game's fixed texts in both weights.
    void Preload();
    void Preload(std::u32string_view characters, bool bold);

    const GlyphBox& Glyph(char32_t codepoint, bool bold) override;
    float ascent() const override { return regular_.ascent(); }
    float descent() const override { return regular_.descent(); }
    float lineGap() const override { return regular_.lineGap(); }

    size_t bakedCount() const { return glyphs_[0].size() + glyphs_[1].size(); }
    // True once a glyph found the atlas full (it then draws as a gap).
    bool atlasFull() const { return atlasFull_; }

private:
    const FontFace& FaceFor(char32_t codepoint, bool bold, int& glyphIndex) const;

    Atlas& atlas_;
    FontFace regular_, bold_, cjk_;
    std::unordered_map<char32_t, GlyphBox> glyphs_[2];
    bool atlasFull_ = false;
};

}  // namespace render
