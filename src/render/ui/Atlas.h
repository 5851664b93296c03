#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// A place in the atlas, in texels.
struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The one texture the UI draws from, kept on the CPU: two channels per texel, the first a
// distance to the shape's edge (0.5 on the edge, above inside), the second a brightness the
// tint is multiplied by. Space is handed out in shelves; the renderer uploads only the rows
// written since its last look, so glyphs baked mid-game cost one small upload.
class Atlas {
public:
    static constexpr int kChannels = 2;

    Atlas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // False when the texture is full; `out` is then left alone.
    bool Reserve(int w, int h, AtlasRect& out);
    void Put(int x, int y, uint8_t distance, uint8_t shade);
    uint8_t distance(int x, int y) const { return pixels_[Index(x, y)]; }
    uint8_t shade(int x, int y) const { return pixels_[Index(x, y) + 1]; }
    const uint8_t* row(int y) const { return &pixels_[Index(0, y)]; }

    // Rows written since the last ClearDirty, [dirtyBegin, dirtyEnd); empty when equal.
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void ClearDirty() { dirtyBegin_ = dirtyEnd_ = 0; }

private:
    size_t Index(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * kChannels;
    }

    int width_, height_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
};

}  // namespace render
