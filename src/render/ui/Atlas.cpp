/*
 * Packs cells into one CPU-side texture shelf by shelf and tracks the written rows as one span, so
 * a caller reserves a cell first and then puts its texels.
 */
#include "render/ui/Atlas.h"

#include <algorithm>

namespace render {

namespace {
// Empty texels between neighbours, so bilinear sampling at a cell's rim never reads the next one.
constexpr int kGap = 2;
}  // namespace

Atlas::Atlas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * kChannels) {
    // All rows start dirty, so the first upload covers the untouched zero texels too.
    dirtyEnd_ = height_;
}

bool Atlas::Reserve(int w, int h, AtlasRect& out) {
    if (w <= 0 || h <= 0 || w + kGap > width_) return false;
    // At width 100, two 40-wide cells take 84 texels; a third needs 126, so it opens a new shelf.
    if (shelfX_ + w + kGap > width_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h + kGap > height_) return false;
    out = {shelfX_ + kGap, shelfY_ + kGap, w, h};
    shelfX_ += w + kGap;
    shelfH_ = std::max(shelfH_, h + kGap);
    return true;
}

void Atlas::Put(int x, int y, uint8_t distance, uint8_t shade) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = Index(x, y);
    pixels_[i] = distance;
    pixels_[i + 1] = shade;
    if (dirtyBegin_ == dirtyEnd_) {
        dirtyBegin_ = y;
        dirtyEnd_ = y + 1;
    } else {
        dirtyBegin_ = std::min(dirtyBegin_, y);
        dirtyEnd_ = std::max(dirtyEnd_, y + 1);
    }
}

}  // namespace render
