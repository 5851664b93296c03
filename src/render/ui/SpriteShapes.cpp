/*
 * Draws the UI's sprites from formulas and packs them into the atlas. A shape function takes a
 * point, with y up and the drawing filling roughly -1 to 1, and returns a signed distance that is
 * negative inside, optionally writing a brightness. Shapes are built from a few primitives: min
 * joins two, max keeps their overlap, and Cut removes one from another. Rasterize samples a shape
 * at texel centres, and Build does so for the whole table and records where each cell landed.
 * Build has to succeed before Find can return real frames.
 */
#include "render/ui/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace render {

namespace {
using V = engine::Vector2;

float Dot(V a, V b) {
    return a.x * b.x + a.y * b.y;
}
float Len(V a) {
    return std::sqrt(Dot(a, a));
}
float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
// The edges may be given in falling order, as Rim does, which reverses the ramp; they must differ,
// or the division is by zero.
float Smooth(float e0, float e1, float x) {
    const float t = Clamp((x - e0) / (e1 - e0), 0, 1);
    return t * t * (3 - 2 * t);
}
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
// Turns the sample point counter-clockwise, so a shape evaluated at the result appears turned
// clockwise by the same angle.
V Rotate(V p, float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

float Circle(V p, V c, float r) {
    return Len(p - c) - r;
}
float Ring(V p, V c, float r, float half) {
    return std::fabs(Circle(p, c, r)) - half;
}
// A box of half-size `b` with corners rounded by `r`.
float Box(V p, V c, V b, float r = 0) {
    // Adding r here and taking it off at the end rounds the corners without growing the box, so
    // `b` remains the full half-size. The first term measures outside the box, the second inside.
    const V q{std::fabs(p.x - c.x) - b.x + r, std::fabs(p.y - c.y) - b.y + r};
    return Len({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Capsule(V p, V a, V b, float r) {
    const V pa = p - a, ba = b - a;
    // Clamping to the segment gives the round ends. The end points must differ, or this divides by
    // zero.
    const float h = Clamp(Dot(pa, ba) / Dot(ba, ba), 0, 1);
    return Len(pa - ba * h) - r;
}
// Takes the points in either winding order and may be concave, as the crown is. Neighbouring
// points must differ, because each edge's squared length is a divisor.
float Polygon(V p, std::initializer_list<V> points) {
    const V* v = points.begin();
    const size_t n = points.size();
    float d = Dot(p - v[0], p - v[0]), s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const V e = v[j] - v[i], w = p - v[i];
        const V b = w - e * Clamp(Dot(w, e) / Dot(e, e), 0, 1);
        d = std::min(d, Dot(b, b));
        // Flips the sign for each edge that crosses the point's height on one side of it, so an
        // odd number of crossings means inside. The >= and < pair keeps a corner at exactly that
        // height from counting twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Five points, one straight up; `inner` is the notches' share of the radius.
float Star(V p, float r, float inner) {
    // Unit normals of two mirror lines. Folding the point across them and the vertical axis maps
    // all five arms onto one half of the top arm, so a single edge is left to measure.
    const V k1{0.809016994f, -0.587785252f}, k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2 * std::max(Dot(k1, p), 0.0f));
    p = p - k2 * (2 * std::max(Dot(k2, p), 0.0f));
    p.x = std::fabs(p.x);
    p.y -= r;
    // The edge from the tip to the notch, relative to the tip and per unit of radius. With r = 1
    // and inner = 0.5 it runs from (0, 1) to about (0.294, 0.405), a point at distance 0.5.
    const V ba = V{-k1.y, k1.x} * inner - V{0, 1};
    const float h = Clamp(Dot(p, ba) / Dot(ba, ba), 0, r);
    const float side = p.y * ba.x - p.x * ba.y;
    return Len(p - ba * h) * (side > 0 ? 1.0f : -1.0f);
}
float Cut(float shape, float hole) {
    return std::max(shape, -hole);
}
// Darkens a band just inside the edge: a printed outline that survives any tint.
float Rim(float d, float width, float dark) {
    // The falling edges make this 0 near the outline and 1 deeper in. With width 0.07 and dark
    // 0.45, a point 0.05 inside gets 0.45 and one 0.10 inside gets 1.
    return Mix(dark, 1, Smooth(-width, -width - 0.03f, d));
}

// Sliced cells: 64 texels with 8 of field; the rounded rectangles keep 20 texels of corner.
constexpr int kSliceCell = 64, kSlicePad = 8;
constexpr float kCornerTexels = 20;
// The corner in shape units: 20 texels over a half-width of (64 - 16) / 2 = 24 gives about 0.833.
constexpr float kCorner = kCornerTexels / ((kSliceCell - 2 * kSlicePad) * 0.5f);
constexpr int kIconCell = 128, kIconPad = 10;

using ShapeFn = float (*)(V p, float& shade);

// Cell, padding and radius are in texels. Radius and cornerUnits do not affect the drawing; Build
// copies them into the SpriteFrame, so they must agree with what fn draws.
struct Entry {
    const char* name;
    int cell, padding;
    float radius;
    float cornerUnits;
    ShapeFn fn;
};

// Shapes that leave the brightness alone rely on Evaluate having set it to 1.
float Panel(V p, float&) {
    return Box(p, {0, 0}, {1, 1}, kCorner);
}
float ButtonShape(V p, float& shade) {
    // A darker lip along the bottom, fading out between y = -0.78 and -0.58.
    shade = Mix(0.8f, 1.0f, Smooth(-0.78f, -0.58f, p.y));
    return Box(p, {0, 0}, {1, 1}, kCorner);
}
float Pill(V p, float&) {
    return Len(p) - 1;
}
float Hand(V p, float& shade) {
    float d = Box(p, {0.05f, -0.32f}, {0.42f, 0.36f}, 0.2f);
    d = std::min(d, Capsule(p, {-0.2f, -0.15f}, {-0.2f, 0.78f}, 0.13f));
    for (V knuckle : {V{0.03f, 0.02f}, V{0.24f, -0.04f}, V{0.42f, -0.12f}})
        d = std::min(d, Circle(p, knuckle, 0.125f));
    d = std::min(d, Capsule(p, {-0.28f, -0.36f}, {-0.62f, -0.08f}, 0.12f));
    const float cuff = Box(p, {0.05f, -0.83f}, {0.36f, 0.12f}, 0.04f);
    // The palm ends at y = -0.68 and the cuff begins at -0.71, so this height separates their
    // shades. Rim gets the distance from before the cuff is joined, so the outline follows the
    // hand alone.
    shade = p.y < -0.68f ? 0.72f : Rim(d, 0.07f, 0.45f);
    return std::min(d, cuff);
}
float Arrow(V p, float& shade) {
    const float shaft = Box(p, {0, 0.35f}, {0.2f, 0.55f}, 0.05f);
    const float head = Polygon(p, {{-0.72f, 0.0f}, {0, -0.88f}, {0.72f, 0.0f}}) - 0.04f;
    const float d = std::min(shaft, head);
    shade = Rim(d, 0.07f, 0.7f);
    return d;
}
// The player's side: a star.
float Union(V p, float& shade) {
    // A star reaches its full radius upwards but only about 0.81 of it downwards, so it is lowered
    // by 0.08 to look centred. Taking off 0.02 rounds the tips.
    const float d = Star(p - V{0, -0.08f}, 0.98f, 0.5f) - 0.02f;
    shade = Rim(d, 0.08f, 0.72f);
    return d;
}
float Skull(V p, float& shade) {
    float d = std::min(Circle(p, {0, 0.18f}, 0.72f), Box(p, {0, -0.52f}, {0.42f, 0.32f}, 0.14f));
    d = Cut(d, Circle(p, {-0.28f, 0.1f}, 0.19f));
    d = Cut(d, Circle(p, {0.28f, 0.1f}, 0.19f));
    d = Cut(d, Polygon(p, {{-0.09f, -0.3f}, {0.09f, -0.3f}, {0, -0.12f}}));
    for (float x : {-0.15f, 0.0f, 0.15f}) d = Cut(d, Box(p, {x, -0.74f}, {0.035f, 0.14f}));
    // Runs after the cuts, so the dark line also follows the eyes, nose and teeth.
    shade = Rim(d, 0.07f, 0.72f);
    return d;
}
float Sword(V p, float& shade) {
    const float blade = std::min(Box(p, {0, 0.1f}, {0.17f, 0.62f}, 0.02f),
                                 Polygon(p, {{-0.17f, 0.7f}, {0.17f, 0.7f}, {0, 0.98f}}));
    const float hilt = std::min({Box(p, {0, -0.56f}, {0.34f, 0.08f}, 0.04f),
                                 Box(p, {0, -0.74f}, {0.07f, 0.14f}), Circle(p, {0, -0.9f}, 0.11f)});
    shade = blade < hilt ? Rim(blade, 0.05f, 0.8f) : 0.68f;
    return std::min(blade, hilt);
}
float Swords(V p, float& shade) {
    float a = 1, b = 1;
    // Scaling the point by 1.1 shrinks the sword to fit once turned; dividing the result by 1.1
    // brings the distance back to this shape's units, keeping the edge equally sharp.
    const float left = Sword(Rotate(p, -45) * 1.1f, a) / 1.1f;
    const float right = Sword(Rotate(p, 45) * 1.1f, b) / 1.1f;
    // Where the swords cross, the one the point lies deeper in supplies the shade.
    shade = left < right ? a : b;
    return std::min(left, right);
}
float Crown(V p, float& shade) {
    float d = Polygon(p, {{-0.8f, -0.55f},
                          {0.8f, -0.55f},
                          {0.86f, 0.42f},
                          {0.44f, 0.02f},
                          {0, 0.58f},
                          {-0.44f, 0.02f},
                          {-0.86f, 0.42f}});
    for (V tip : {V{-0.86f, 0.5f}, V{0, 0.68f}, V{0.86f, 0.5f}}) d = std::min(d, Circle(p, tip, 0.12f));
    const float band = Box(p, {0, -0.7f}, {0.84f, 0.14f}, 0.05f);
    shade = band < d ? 0.7f : Rim(d, 0.07f, 0.75f);
    return std::min(d, band);
}
float Capture(V p, float&) {
    float d = std::min(Ring(p, {0, 0}, 0.58f, 0.08f), Circle(p, {0, 0}, 0.12f));
    for (float s : {-1.0f, 1.0f}) {
        d = std::min(d, Box(p, {0, 0.72f * s}, {0.06f, 0.24f}, 0.03f));
        d = std::min(d, Box(p, {0.72f * s, 0}, {0.24f, 0.06f}, 0.03f));
    }
    return d;
}
float Trophy(V p, float& shade) {
    // The max with a half-plane slices the circle flat at y = 0.86.
    const float cup = std::max(Circle(p, {0, 0.38f}, 0.58f), p.y - 0.86f);
    float d = std::min(cup, Box(p, {0, -0.36f}, {0.09f, 0.22f}));
    // Each handle is a ring of which only the part beyond 0.45 from the middle is kept.
    for (float s : {-1.0f, 1.0f})
        d = std::min(d, std::max(Ring(p, {0.6f * s, 0.5f}, 0.2f, 0.055f), -p.x * s + 0.45f));
    const float base =
        std::min(Box(p, {0, -0.66f}, {0.34f, 0.09f}, 0.03f), Box(p, {0, -0.86f}, {0.5f, 0.09f}, 0.03f));
    shade = base < d ? 0.72f : Rim(d, 0.07f, 0.75f);
    // The star is painted in brightness only and leaves the outline as it was.
    if (Star(p - V{0, 0.4f}, 0.28f, 0.5f) < 0) shade = 0.7f;
    return std::min(d, base);
}
float Flag(V p, float& shade) {
    const float pole =
        std::min(Box(p, {-0.62f, -0.02f}, {0.05f, 0.92f}, 0.03f), Circle(p, {-0.62f, 0.9f}, 0.09f));
    // The ripple is zero at x = -0.57, the pole's right edge, so the cloth stays attached there.
    const V wave{p.x, p.y - 0.07f * std::sin((p.x + 0.57f) * 4.5f)};
    // Bending space overstates distances: the slope reaches 0.07 * 4.5 = 0.315, a stretch of about
    // 1.05. The factor 0.9 brings that back under 1.
    const float cloth = Box(wave, {0.12f, 0.45f}, {0.68f, 0.34f}, 0.04f) * 0.9f;
    shade = pole < cloth ? 0.65f : 1.0f;
    return std::min(pole, cloth);
}
float BrokenFlag(V p, float& shade) {
    const float lower = Box(p, {-0.55f, -0.5f}, {0.05f, 0.45f}, 0.02f);
    // The upper half of the pole has snapped and hangs over, cloth and all.
    const V q = Rotate(p - V{-0.5f, 0.02f}, 28) + V{-0.5f, 0.02f};
    // This part and the cloth are laid out as if the pole stood upright; sampling them at q tilts
    // both 28 degrees clockwise about the break.
    const float upper = Box(q, {-0.5f, 0.45f}, {0.05f, 0.4f}, 0.02f);
    const float cloth = Polygon(q, {{-0.46f, 0.82f},
                                    {0.62f, 0.76f},
                                    {0.36f, 0.62f},
                                    {0.58f, 0.46f},
                                    {0.3f, 0.38f},
                                    {0.44f, 0.22f},
                                    {-0.46f, 0.26f}});
    const float pole = std::min(lower, upper);
    shade = pole < cloth ? 0.65f : 1.0f;
    return std::min(pole, cloth);
}
float Coin(V p, float& shade) {
    const float d = Circle(p, {0, 0}, 0.94f);
    const float r = Len(p);
    // A darker border, a thin groove between 0.64 and 0.72, and a light face. The star's radius of
    // 0.4 keeps it clear of the groove.
    shade = r > 0.8f ? 0.78f : (r > 0.64f && r < 0.72f) ? 0.7f : 0.95f;
    if (Star(p, 0.4f, 0.5f) < 0) shade = 0.78f;
    return d;
}
float Gear(V p, float& shade) {
    float d = Circle(p, {0, 0}, 0.68f);
    // One upright tooth is evaluated at eight turns of the point, 45 degrees apart.
    for (int k = 0; k < 8; ++k)
        d = std::min(d, Box(Rotate(p, -45.0f * static_cast<float>(k)), {0, 0.78f}, {0.19f, 0.2f}, 0.05f));
    d = Cut(d, Circle(p, {0, 0}, 0.28f));
    shade = Rim(d, 0.07f, 0.75f);
    return d;
}
// The store's tiles dress this figure in pieces, each its own tinted sprite laid over it:
// the sword, the hat and the shield.
float Figure(V p, float& shade) {
    float d = std::min(Circle(p, {0, 0.5f}, 0.2f), Box(p, {0, 0.02f}, {0.2f, 0.3f}, 0.06f));
    for (float s : {-1.0f, 1.0f}) {
        d = std::min(d, Capsule(p, {0.24f * s, 0.26f}, {0.36f * s, -0.2f}, 0.08f));
        d = std::min(d, Capsule(p, {0.1f * s, -0.26f}, {0.12f * s, -0.86f}, 0.09f));
    }
    // The torso and the arms both end at y = -0.28, so the dark shade falls on the legs alone.
    shade = p.y < -0.28f ? 0.35f : Rim(d, 0.06f, 0.7f);
    return d;
}
// A kepi: a tall cap with its visor out in front.
float HatCap(V p, float& shade) {
    const float crown = Box(p, {-0.1f, 0.12f}, {0.62f, 0.5f}, 0.08f);
    const float visor = Polygon(p, {{-0.3f, -0.36f}, {0.95f, -0.52f}, {0.95f, -0.72f}, {-0.3f, -0.62f}});
    shade = visor < crown ? 0.55f : Rim(crown, 0.08f, 0.75f);
    return std::min(crown, visor);
}
// A wide brim under a rounded crown.
float HatBrim(V p, float& shade) {
    const float brim = Box(p, {0, -0.5f}, {0.96f, 0.14f}, 0.1f);
    const float crown = Box(p, {0, 0.12f}, {0.5f, 0.5f}, 0.2f);
    shade = brim < crown ? 0.8f : Rim(crown, 0.08f, 0.75f);
    return std::min(brim, crown);
}
// A helmet's dome with a plume swept back.
float HatPlume(V p, float& shade) {
    // Keeps the part of the circle above y = -0.6, giving the dome a flat bottom.
    const float dome = std::max(Circle(p, {-0.15f, -0.45f}, 0.72f), -0.6f - p.y);
    const float plume = Capsule(p, {0.05f, 0.3f}, {0.62f, 0.72f}, 0.2f);
    shade = plume < dome ? 0.6f : Rim(dome, 0.08f, 0.75f);
    return std::min(dome, plume);
}
// A heater shield with a band across it.
float ShieldCrest(V p, float& shade) {
    const float d =
        Polygon(p, {{-0.8f, 0.88f}, {0.8f, 0.88f}, {0.8f, 0.12f}, {0, -0.95f}, {-0.8f, 0.12f}}) - 0.04f;
    shade = std::fabs(p.y - 0.3f) < 0.14f ? 0.7f : Rim(d, 0.1f, 0.7f);
    return d;
}
// A sabre held point up, its guard across the grip.
float SwordBlade(V p, float& shade) {
    const float blade = Capsule(p, {-0.2f, -0.35f}, {0.4f, 0.9f}, 0.1f);
    const float hilt = std::min(Capsule(p, {-0.62f, -0.2f}, {0.1f, -0.52f}, 0.11f),
                                Capsule(p, {-0.3f, -0.45f}, {-0.52f, -0.9f}, 0.1f));
    shade = hilt < blade ? 0.55f : 1.0f;
    return std::min(blade, hilt);
}
float Close(V p, float&) {
    return std::min(Capsule(p, {-0.68f, -0.68f}, {0.68f, 0.68f}, 0.17f),
                    Capsule(p, {-0.68f, 0.68f}, {0.68f, -0.68f}, 0.17f));
}
float Pause(V p, float&) {
    return std::min(Box(p, {-0.36f, 0}, {0.18f, 0.7f}, 0.06f), Box(p, {0.36f, 0}, {0.18f, 0.7f}, 0.06f));
}
// A standing figure: the live units a side has on the map.
float Person(V p, float&) {
    const float head = Circle(p, {0, 0.58f}, 0.3f);
    const float body = Box(p, {0, -0.35f}, {0.5f, 0.5f}, 0.45f);
    return std::min(head, std::max(body, -p.y - 0.85f));
}
float Disc(V p, float&) {
    return Len(p) - 1;
}

// Names must be unique: EntryOf returns the first match, while Build would keep the last frame
// stored. Build reserves atlas space in this order.
const Entry kEntries[] = {
    {"panel", kSliceCell, kSlicePad, kCornerTexels, 40, Panel},
    {"button", kSliceCell, kSlicePad, kCornerTexels, 32, ButtonShape},
    {"bar", kSliceCell, kSlicePad, (kSliceCell - 2 * kSlicePad) * 0.5f, 0, Pill},
    {"pill", kSliceCell, kSlicePad, (kSliceCell - 2 * kSlicePad) * 0.5f, 0, Pill},
    {"circle", kIconCell, kIconPad, 0, 0, Disc},
    {"hand", kIconCell, kIconPad, 0, 0, Hand},
    {"arrow", kIconCell, kIconPad, 0, 0, Arrow},
    {"icon_union", kIconCell, kIconPad, 0, 0, Union},
    {"icon_enemy_01", kIconCell, kIconPad, 0, 0, Skull},
    {"icon_enemy_02", kIconCell, kIconPad, 0, 0, Swords},
    {"icon_enemy_03", kIconCell, kIconPad, 0, 0, Crown},
    {"capture", kIconCell, kIconPad, 0, 0, Capture},
    {"win", kIconCell, kIconPad, 0, 0, Trophy},
    {"lose", kIconCell, kIconPad, 0, 0, BrokenFlag},
    {"flag", kIconCell, kIconPad, 0, 0, Flag},
    {"coin", kIconCell, kIconPad, 0, 0, Coin},
    {"gear", kIconCell, kIconPad, 0, 0, Gear},
    {"close", kIconCell, kIconPad, 0, 0, Close},
    {"figure", kIconCell, kIconPad, 0, 0, Figure},
    {"hat_cap", kIconCell, kIconPad, 0, 0, HatCap},
    {"hat_brim", kIconCell, kIconPad, 0, 0, HatBrim},
    {"hat_plume", kIconCell, kIconPad, 0, 0, HatPlume},
    {"shield_crest", kIconCell, kIconPad, 0, 0, ShieldCrest},
    {"sword_blade", kIconCell, kIconPad, 0, 0, SwordBlade},
    {"pause", kIconCell, kIconPad, 0, 0, Pause},
    {"person", kIconCell, kIconPad, 0, 0, Person},
};

const Entry* EntryOf(std::string_view name) {
    for (const Entry& s : kEntries)
        if (name == s.name) return &s;
    return nullptr;
}
}  // namespace

const std::vector<std::string>& SpriteShapes::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& s : kEntries) out.emplace_back(s.name);
        return out;
    }();
    return names;
}

bool SpriteShapes::Evaluate(std::string_view name, V p, float& distance, float& shade) {
    const Entry* entry = EntryOf(name);
    // An unknown name leaves both outputs untouched.
    if (!entry) return false;
    shade = 1;
    distance = entry->fn(p, shade);
    return true;
}

std::vector<uint8_t> SpriteShapes::Rasterize(std::string_view name, int cell, int padding) {
    std::vector<uint8_t> out(static_cast<size_t>(cell) * static_cast<size_t>(cell) * 2);
    // Half the width inside the padding, in texels; it turns shape units into texels. The cell
    // must be wider than twice its padding, or this is zero or negative.
    const float half = static_cast<float>(cell - 2 * padding) * 0.5f;
    const float perTexel = 127.0f / static_cast<float>(std::max(padding, 1));
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            // Samples texel centres. Row 0 is the lowest y, which matches the atlas's bottom-first
            // rows, so no flip is needed when copying.
            const V p{(static_cast<float>(x) + 0.5f - static_cast<float>(cell) * 0.5f) / half,
                      (static_cast<float>(y) + 0.5f - static_cast<float>(cell) * 0.5f) / half};
            float d = 1, shade = 1;
            if (!Evaluate(name, p, d, shade)) d = 1;
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(cell) + static_cast<size_t>(x)) * 2;
            // With a cell of 128 and padding 10, half is 54 and a texel is worth 12.7 steps: the
            // edge gives 128, ten texels inside 255, ten outside 1. The clamp covers everything
            // further away.
            out[i] = static_cast<uint8_t>(std::lround(Clamp(128.0f - d * half * perTexel, 0, 255)));
            out[i + 1] = static_cast<uint8_t>(Clamp(shade, 0, 1) * 255.0f + 0.5f);
        }
    }
    return out;
}

// Each call reserves new atlas space and drops the old frames. If the atlas fills up midway, the
// frames placed before that point remain.
bool SpriteShapes::Build(Atlas& atlas, std::string& error) {
    frames_.clear();
    const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
    AtlasRect r;
    // The plain rectangle: a solid patch, sampled well inside so its edges never show.
    if (!atlas.Reserve(8, 8, r)) {
        error = "UI atlas too small for its sprites";
        return false;
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) atlas.Put(r.x + x, r.y + y, 255, 255);
    plain_ = {};
    // All four corners share the patch's centre, four texels from its border, so a quad of any
    // size samples one solid value.
    plain_.u0 = plain_.u1 = (static_cast<float>(r.x) + 4) / aw;
    plain_.v0 = plain_.v1 = (static_cast<float>(r.y) + 4) / ah;

    for (const Entry& s : kEntries) {
        if (!atlas.Reserve(s.cell, s.cell, r)) {
            error = "UI atlas too small for its sprites";
            return false;
        }
        const std::vector<uint8_t> texels = Rasterize(s.name, s.cell, s.padding);
        for (int y = 0; y < s.cell; ++y)
            for (int x = 0; x < s.cell; ++x) {
                const size_t i =
                    (static_cast<size_t>(y) * static_cast<size_t>(s.cell) + static_cast<size_t>(x)) * 2;
                atlas.Put(r.x + x, r.y + y, texels[i], texels[i + 1]);
            }
        SpriteFrame f;
        // The rectangle covers the whole cell, field included. The frame carries cell and padding
        // so that the margin can be worked out when a quad is laid out.
        f.u0 = static_cast<float>(r.x) / aw;
        f.v0 = static_cast<float>(r.y) / ah;
        f.u1 = static_cast<float>(r.x + s.cell) / aw;
        f.v1 = static_cast<float>(r.y + s.cell) / ah;
        f.cell = s.cell;
        f.padding = s.padding;
        f.radius = s.radius;
        f.cornerUnits = s.cornerUnits;
        frames_[s.name] = f;
    }
    return true;
}

const SpriteFrame& SpriteShapes::Find(std::string_view name) const {
    // An empty or unknown name gives the plain rectangle, so the result is always usable.
    // References into the frames last only until the next Build clears them.
    if (name.empty()) return plain_;
    auto it = frames_.find(std::string(name));
    return it == frames_.end() ? plain_ : it->second;
}

}  // namespace render
