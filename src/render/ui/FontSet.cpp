#include "render/ui/FontSet.h"

namespace render {

namespace {
// The result and retry texts of the Chinese build, and the signs the HUD numbers use.
constexpr std::u32string_view kGameTexts = U"占领领土！下一关领土丢失！看广告重试×−…·";
}  // namespace

bool FontSet::Load(const FontFiles& files, std::string& error) {
    if (!regular_.Load(files.regular, 0, error)) return false;
    std::string ignored;
    // A missing bold or CJK face only costs looks, so it is no reason to refuse to start.
    if (!files.bold.empty()) bold_.Load(files.bold, 0, ignored);
    if (!files.cjk.empty()) cjk_.Load(files.cjk, 0, ignored);
    return true;
}

void FontSet::Preload() {
    std::u32string ascii;
    for (char32_t c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
    for (bool bold : {false, true}) {
        Preload(ascii, bold);
        Preload(kGameTexts, bold);
        Glyph(U'\uFFFD', bold);
    }
}

void FontSet::Preload(std::u32string_view characters, bool bold) {
    for (char32_t c : characters) Glyph(c, bold);
}

const FontFace& FontSet::FaceFor(char32_t codepoint, bool bold, int& glyphIndex) const {
    if (bold && bold_.loaded() && (glyphIndex = bold_.GlyphIndex(codepoint)) != 0) return bold_;
    if ((glyphIndex = regular_.GlyphIndex(codepoint)) != 0) return regular_;
    if (cjk_.loaded() && (glyphIndex = cjk_.GlyphIndex(codepoint)) != 0) return cjk_;
    glyphIndex = 0;
    return regular_;
}

const GlyphBox& FontSet::Glyph(char32_t codepoint, bool bold) {
    auto& table = glyphs_[bold ? 1 : 0];
    if (auto it = table.find(codepoint); it != table.end()) return it->second;
    GlyphBox box;
    if (!regular_.loaded()) return table[codepoint] = box;
    int index = 0;
    const FontFace& face = FaceFor(codepoint, bold, index);
    // A character the bold face lacks looks the same in both weights: bake it once.
    if (bold && &face != &bold_) return table[codepoint] = Glyph(codepoint, false);
    if (!face.Bake(index, kEmPixels, kPadding, atlas_, box)) atlasFull_ = true;
    return table[codepoint] = box;
}

}  // namespace render
