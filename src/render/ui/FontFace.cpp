#include "render/ui/FontFace.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

// The rasteriser is compiled into this file alone and kept private to it, so another part of
// the program using the same single-header library cannot clash with it at link time.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if __has_include(<stb/stb_truetype.h>)
#include <stb/stb_truetype.h>
#else
#include <stb_truetype.h>
#endif
#pragma GCC diagnostic pop

namespace render {

struct FontFace::Impl {
    // stbtt_InitFont keeps a pointer into these bytes instead of copying them, so they must live,
    // unmoved, as long as info.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 0;  // font units to ems
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;

bool FontFace::loaded() const {
    return impl_ != nullptr;
}

bool FontFace::Load(const std::string& path, int faceIndex, std::string& error) {
    // C's files, not a file stream: that would bring the C++ locales into the browser build.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    const long size = in && std::fseek(in.get(), 0, SEEK_END) == 0 ? std::ftell(in.get()) : -1;
    auto impl = std::make_unique<Impl>();
    bool read = false;
    if (size > 0 && std::fseek(in.get(), 0, SEEK_SET) == 0) {
        impl->data.resize(static_cast<size_t>(size));
        read = std::fread(impl->data.data(), 1, impl->data.size(), in.get()) == impl->data.size();
    }
    if (!read) {
        error = "cannot read font " + path;
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), faceIndex);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        error = "not a usable TrueType font: " + path;
        return false;
    }
    impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl->info, &a, &d, &g);
    ascent_ = static_cast<float>(a) * impl->emScale;
    descent_ = static_cast<float>(d) * impl->emScale;
    lineGap_ = static_cast<float>(g) * impl->emScale;
    impl_ = std::move(impl);
    path_ = path;
    return true;
}

int FontFace::GlyphIndex(char32_t codepoint) const {
    return impl_ ? stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) : 0;
}

bool FontFace::Bake(int glyphIndex, float emPixels, int padding, Atlas& atlas, GlyphBox& out) const {
    out = {};
    if (!impl_) return true;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyphIndex, &advance, &bearing);
    out.advance = static_cast<float>(advance) * impl_->emScale;
    // A space has no outline but must still move the pen, so its advance is already set.
    if (stbtt_IsGlyphEmpty(&impl_->info, glyphIndex)) return true;

    const float scale = impl_->emScale * emPixels;
    // A field one value step per 1/padding of the range: 128 on the edge, 255 `padding` texels inside.
    const float perTexel = 127.0f / static_cast<float>(padding);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&impl_->info, scale, glyphIndex, padding, 128, perTexel, &w, &h, &xoff, &yoff);
    if (!sdf) return true;
    AtlasRect r;
    const bool placed = atlas.Reserve(w, h, r);
    if (placed) {
        // The bitmap runs top-down; the atlas is stored bottom row first, like the screen.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) atlas.Put(r.x + x, r.y + (h - 1 - y), sdf[y * w + x], 255);
        const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
        // The offsets count from the pen, y down, and include the padding. At 48 texels per em,
        // yoff -40 and h 46 give y1 = 40 / 48 = 0.83 and y0 = -6 / 48 = -0.125.
        out.x0 = static_cast<float>(xoff) / emPixels;
        out.x1 = static_cast<float>(xoff + w) / emPixels;
        out.y1 = static_cast<float>(-yoff) / emPixels;
        out.y0 = static_cast<float>(-yoff - h) / emPixels;
        out.u0 = static_cast<float>(r.x) / aw;
        out.u1 = static_cast<float>(r.x + w) / aw;
        out.v0 = static_cast<float>(r.y) / ah;
        out.v1 = static_cast<float>(r.y + h) / ah;
        out.visible = true;
    }
    stbtt_FreeSDF(sdf, nullptr);
    return placed;
}

}  // namespace render
