#pragma once

#include <memory>
#include <string>

#include "render/ui/Atlas.h"
#include "render/ui/GlyphSource.h"

namespace render {

// One TrueType face (a .ttf, or one face of a .ttc collection), rasterised into the atlas as
// distance fields so one bake stays sharp at every size the UI draws it.
class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Load(const std::string& path, int faceIndex, std::string& error);
    bool loaded() const;
    const std::string& path() const { return path_; }

    // Zero when the face has no glyph for the character.
    int GlyphIndex(char32_t codepoint) const;
    // Line metrics in ems; descent is negative.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }

    // Draws the glyph at `emPixels` texels per em with `padding` texels of field around it.
    // Returns false only when the atlas is full; the box still gets its advance then.
    bool Bake(int glyphIndex, float emPixels, int padding, Atlas& atlas, GlyphBox& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
};

}  // namespace render
