#include <gtest/gtest.h>

#include "render/ui/FontSet.h"

namespace {

// Runs on the fonts the machine has; skipped where the font packages are not installed.
struct Fonts : ::testing::Test {
    render::Atlas atlas{1024, 1024};
    render::FontSet fonts{atlas};
    render::FontFiles files;

    void SetUp() override {
        std::string error;
        if (!render::FontFinder::Find(files, error)) GTEST_SKIP() << error;
        ASSERT_TRUE(fonts.Load(files, error)) << error;
    }
};

TEST_F(Fonts, GlyphsComeFromTheRightFaceAndAreBakedOnce) {
    const render::GlyphBox& a = fonts.Glyph(U'A', false);
    EXPECT_TRUE(a.visible);
    EXPECT_GT(a.advance, 0.4f);
    EXPECT_LT(a.advance, 1.0f);
    EXPECT_GT(a.u1, a.u0);
    EXPECT_FALSE(fonts.Glyph(U' ', false).visible);
    EXPECT_GT(fonts.Glyph(U' ', false).advance, 0.1f);
    // Bold is wider where a bold face exists.
    if (!files.bold.empty()) {
        EXPECT_GT(fonts.Glyph(U'W', true).advance, fonts.Glyph(U'W', false).advance);
    }

    const size_t before = fonts.bakedCount();
    fonts.Glyph(U'A', false);
    EXPECT_EQ(fonts.bakedCount(), before);
    if (files.cjk.empty()) GTEST_SKIP() << "no CJK face";
    // CJK comes from the fallback face, as one picture shared by both weights.
    const render::GlyphBox& lead = fonts.Glyph(U'领', false);
    EXPECT_TRUE(lead.visible);
    EXPECT_NEAR(lead.advance, 1.0f, 0.1f);
    EXPECT_EQ(fonts.Glyph(U'领', true).u0, lead.u0);
}

TEST_F(Fonts, AFullAtlasLeavesGapsButKeepsTheAdvance) {
    render::Atlas tiny(64, 64);
    render::FontSet small(tiny);
    std::string error;
    ASSERT_TRUE(small.Load(files, error));
    for (char32_t c = U'A'; c <= U'Z'; ++c) small.Glyph(c, false);
    EXPECT_TRUE(small.atlasFull());
    const render::GlyphBox& z = small.Glyph(U'Z', false);
    EXPECT_FALSE(z.visible);
    EXPECT_GT(z.advance, 0.3f);
}

}  // namespace
