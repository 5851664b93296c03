/*
 * Turns sprites and plain rectangles into coloured vertices appended to one list. `Sprite` works
 * out positions and texture coordinates, as one quad or a grid of up to nine, and hands each piece
 * to `Quad`, which packs the colour into bytes.
 */
#include "render/ui/UiBatch.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
// Clamping first keeps out-of-range colours from wrapping around in the byte.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void UiBatch::Quad(engine::Vector2 min, engine::Vector2 max, float u0, float v0, float u1, float v1,
                   engine::Color c) {
    const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    // Tested after rounding, so an alpha too faint for one byte step adds no vertices.
    if (a == 0) return;
    vertices_.push_back({min.x, min.y, u0, v0, r, g, b, a});
    vertices_.push_back({max.x, min.y, u1, v0, r, g, b, a});
    vertices_.push_back({max.x, max.y, u1, v1, r, g, b, a});
    vertices_.push_back({min.x, max.y, u0, v1, r, g, b, a});
}

void UiBatch::Sprite(const SpriteFrame& f, engine::Vector2 min, engine::Vector2 max, float pixelsPerUnit,
                     engine::Color c) {
    const float w = max.x - min.x, h = max.y - min.y;
    if (w <= 0 || h <= 0) return;
    // Texels across the shape itself. A cell of 64 with padding 8 leaves 48, so an unsliced box 48
    // wide grows by 8 on each side.
    const float inner = static_cast<float>(f.cell - 2 * f.padding);
    if (!f.sliced()) {
        // The field around the shape lies outside the box, so the shape itself fills it.
        const float pad = static_cast<float>(f.padding) / inner;
        Quad({min.x - w * pad, min.y - h * pad}, {max.x + w * pad, max.y + h * pad}, f.u0, f.v0, f.u1, f.v1,
             c);
        return;
    }
    // Texels to pixels, chosen so the corner shows at its canvas size but never overlaps the
    // opposite corner on a small box.
    const float wanted = f.cornerUnits > 0 ? f.cornerUnits * pixelsPerUnit : std::min(w, h) * 0.5f;
    const float corner = std::min(wanted, std::min(w, h) * 0.5f);
    // Pixels per texel in the corners. A radius of 16 shown at 12 pixels gives 0.75, so 8 texels
    // of padding reach 6 pixels outside the box.
    const float k = corner / f.radius;
    const float pad = static_cast<float>(f.padding) * k;
    const float du = (f.u1 - f.u0) * (static_cast<float>(f.padding) + f.radius) / static_cast<float>(f.cell);
    const float dv = (f.v1 - f.v0) * (static_cast<float>(f.padding) + f.radius) / static_cast<float>(f.cell);
    const float xs[4] = {min.x - pad, min.x + corner, max.x - corner, max.x + pad};
    const float ys[4] = {min.y - pad, min.y + corner, max.y - corner, max.y + pad};
    const float us[4] = {f.u0, f.u0 + du, f.u1 - du, f.u1};
    const float vs[4] = {f.v0, f.v0 + dv, f.v1 - dv, f.v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // When the corners meet, as on a pill, the middle row or column has no extent and is
            // skipped.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, us[i], vs[j], us[i + 1], vs[j + 1], c);
        }
}

}  // namespace render
