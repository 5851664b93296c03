/*
 * Checks the interface shapes from their pixels up to the quads drawn from them. Rasterize gives
 * the distance field of one shape, Build packs all shapes into an atlas, Find returns a sprite by
 * name, and UiBatch cuts that sprite into quads. The last test covers the atlas by itself: space
 * handed out, rows written.
 */
#include <gtest/gtest.h>

#include <set>

#include "render/ui/Atlas.h"
#include "render/ui/SpriteShapes.h"
#include "render/ui/UiBatch.h"

namespace {
using render::SpriteShapes;

// Each pixel takes two bytes and the first is the distance; 128 and above counts as inside. The
// result is row by row, so pixel (x, y) sits at y * cell + x.
std::vector<bool> Mask(const std::string& name, int cell, int pad) {
    const auto texels = SpriteShapes::Rasterize(name, cell, pad);
    std::vector<bool> inside;
    for (size_t i = 0; i < texels.size(); i += 2) inside.push_back(texels[i] >= 128);
    return inside;
}

TEST(SpriteShapes, EveryShapeFillsPartOfItsCellAndStaysInsideIt) {
    constexpr int kCell = 64, kPad = 6;
    for (const std::string& name : SpriteShapes::Names()) {
        const auto inside = Mask(name, kCell, kPad);
        size_t count = 0, onBorder = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const bool in = inside[static_cast<size_t>(y * kCell + x)];
                count += in;
                // A pixel inside the shape on the outermost row or column means the padding was
                // too small and the shape is cut.
                onBorder += in && (x == 0 || y == 0 || x == kCell - 1 || y == kCell - 1);
            }
        const double share = static_cast<double>(count) / (kCell * kCell);
        EXPECT_GT(share, 0.08) << name;
        EXPECT_LT(share, 0.9) << name;
        EXPECT_EQ(onBorder, 0u) << name << " is cut off at the cell's edge";
    }
}

TEST(SpriteShapes, IconsCanBeToldApart) {
    // Plain backgrounds are left out, since only the icons have to be distinct from one another.
    const std::set<std::string> round = {"bar", "pill", "circle", "panel", "button"};
    std::vector<std::pair<std::string, std::vector<bool>>> icons;
    for (const std::string& name : SpriteShapes::Names())
        if (!round.count(name)) icons.emplace_back(name, Mask(name, 48, 4));
    for (size_t i = 0; i < icons.size(); ++i)
        for (size_t j = i + 1; j < icons.size(); ++j) {
            size_t differ = 0;
            for (size_t k = 0; k < icons[i].second.size(); ++k)
                differ += icons[i].second[k] != icons[j].second[k];
            // A 48 x 48 cell has 2304 pixels, so two icons must differ in at least 116 of them.
            EXPECT_GT(differ, icons[i].second.size() / 20) << icons[i].first << " vs " << icons[j].first;
        }
}

TEST(SpriteShapes, UnknownNamesDrawAsThePlainRectangle) {
    float d = 0, shade = 0;
    EXPECT_FALSE(SpriteShapes::Evaluate("no_such_sprite", {0, 0}, d, shade));
    render::Atlas atlas(1024, 1024);
    SpriteShapes shapes;
    std::string error;
    ASSERT_TRUE(shapes.Build(atlas, error)) << error;
    // Addresses are compared: an unknown name has to give the very same plain sprite, not an equal
    // copy.
    EXPECT_EQ(&shapes.Find("no_such_sprite"), &shapes.plain());
    EXPECT_EQ(&shapes.Find(""), &shapes.plain());
    EXPECT_NE(&shapes.Find("panel"), &shapes.plain());
    // A 64 x 64 atlas has no room for all the shapes, and Build reports that by returning false.
    EXPECT_FALSE(SpriteShapes().Build(*std::make_unique<render::Atlas>(64, 64), error));
}

TEST(SpriteShapes, SlicedSpritesKeepTheirCornersAtAnySize) {
    render::Atlas atlas(1024, 1024);
    SpriteShapes shapes;
    std::string error;
    ASSERT_TRUE(shapes.Build(atlas, error));
    // Panel corners are 40 canvas units; at 0.5 px a unit that is 20 px with 8 px of field
    // outside the box. A pill's ends are half its height; a tiny box clamps the corner.
    struct Case {
        const char* sprite;
        engine::Vector2 size;
        // Nine quads are three columns by three rows. A bar 40 high is all corner from top to
        // bottom, so its middle row goes and 3 x 2 = 6 remain; a square pill loses the middle
        // column too, leaving 4. In the 30 x 30 panel the corner of 20 is limited to half the
        // side, 15.
        size_t quads;
        float cornerEnd;  // where the bottom-left corner quad ends, from the box's left edge
    } cases[] = {
        {"panel", {400, 200}, 9, 20}, {"bar", {300, 40}, 6, 20},  {"pill", {40, 40}, 4, 20},
        {"panel", {30, 30}, 4, 15},   {"circle", {50, 50}, 1, 0}, {"", {50, 50}, 1, 0},
    };
    for (const Case& c : cases) {
        render::UiBatch batch;
        batch.Sprite(shapes.Find(c.sprite), {100, 100}, engine::Vector2{100, 100} + c.size, 0.5f,
                     engine::Color::white());
        ASSERT_EQ(batch.quadCount(), c.quads) << c.sprite;
        if (c.quads > 1) {
            // Vertex 1 is the right end of the first quad, measured from the box's left edge at
            // 100.
            EXPECT_NEAR(batch.vertices()[1].x - 100, c.cornerEnd, 1e-3) << c.sprite;
        }
    }
    // A fully transparent colour or a box without width adds no quads.
    render::UiBatch invisible;
    invisible.Sprite(shapes.Find("panel"), {0, 0}, {10, 10}, 1, engine::Color::clear());
    invisible.Sprite(shapes.Find("panel"), {0, 0}, {0, 10}, 1, engine::Color::white());
    EXPECT_EQ(invisible.quadCount(), 0u);
}

TEST(Atlas, HandsOutSpaceUntilFullAndTracksWrittenRows) {
    render::Atlas atlas(64, 64);
    // Clears the written range first, so that the rows checked at the end come from the two Put
    // calls alone.
    atlas.ClearDirty();
    render::AtlasRect a, b;
    ASSERT_TRUE(atlas.Reserve(30, 20, a));
    ASSERT_TRUE(atlas.Reserve(30, 20, b));
    EXPECT_TRUE(a.x + a.w <= b.x || a.y + a.h <= b.y);
    EXPECT_FALSE(atlas.Reserve(70, 10, a));
    render::AtlasRect c;
    // The first two rectangles fit side by side (30 + 30 of 64) and use 20 rows, so 30 more rows
    // still fit; another 30 would need 80 of 64.
    EXPECT_TRUE(atlas.Reserve(60, 30, c));
    EXPECT_FALSE(atlas.Reserve(60, 30, c));
    atlas.Put(1, 5, 200, 100);
    atlas.Put(1, 9, 200, 100);
    EXPECT_EQ(atlas.dirtyBegin(), 5);
    // The end is exclusive: rows 5 and 9 were written, so the range is 5 up to but not including
    // 10.
    EXPECT_EQ(atlas.dirtyEnd(), 10);
    EXPECT_EQ(atlas.distance(1, 9), 200);
}

}  // namespace
