/*
 * Checks text layout with made-up glyph sizes, so that every expected position can be worked out
 * by hand and no font is needed. Text runs go in with a size, a box and an anchor; a block with
 * glyph boxes, line widths and baselines comes out. Font size 10 is used throughout: a Latin
 * character is 5 wide, a CJK one 10, and y grows upwards.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "render/ui/TextLayout.h"

namespace {
using engine::Color;
using engine::TextAnchor;
using engine::TextRun;
using engine::Vector2;
using render::GlyphBox;
using render::TextLayout;

// Latin characters half an em wide, CJK ones a full em; spaces draw nothing.
class FakeGlyphs : public render::GlyphSource {
public:
    // Returns a reference into the map; entries of an unordered_map stay where they are when
    // others are added, so earlier references remain valid.
    const GlyphBox& Glyph(char32_t c, bool) override {
        auto it = boxes_.find(c);
        if (it != boxes_.end()) return it->second;
        GlyphBox b;
        b.advance = TextLayout::IsCjk(c) ? 1.0f : 0.5f;
        b.x1 = b.advance;
        b.y1 = 0.7f;
        b.visible = c != U' ';
        return boxes_[c] = b;
    }
    float ascent() const override { return 0.8f; }
    float descent() const override { return -0.2f; }
    float lineGap() const override { return 0.1f; }

private:
    std::unordered_map<char32_t, GlyphBox> boxes_;
};

std::vector<TextRun> Plain(const std::string& s) {
    return {{s, Color::white(), false}};
}

TEST(TextLayout, AlignmentPlacesTheLineInTheBox) {
    // "ab" at size 10 is 10 wide, one line 10 tall (ascent 8, descent 2) in a 100 x 50 box.
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 42},     {TextAnchor::UpperCenter, 45, 42},
        {TextAnchor::UpperRight, 90, 42},   {TextAnchor::MiddleLeft, 0, 22},
        {TextAnchor::MiddleCenter, 45, 22}, {TextAnchor::MiddleRight, 90, 22},
        {TextAnchor::LowerLeft, 0, 2},      {TextAnchor::LowerCenter, 45, 2},
        {TextAnchor::LowerRight, 90, 2},
    };
    FakeGlyphs glyphs;
    for (const Case& c : cases) {
        const auto block = TextLayout::Layout(Plain("ab"), 10, {100, 50}, c.anchor, glyphs);
        ASSERT_EQ(block.glyphs.size(), 2u);
        // Centred, x is (100 - 10) / 2 = 45. The baseline lies 8 below the top of the line: 50 - 8
        // = 42 for the upper anchors, 30 - 8 = 22 for the middle ones and 10 - 8 = 2 for the lower
        // ones.
        EXPECT_FLOAT_EQ(block.glyphs[0].min.x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(block.glyphs[0].min.y, c.baseline) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(block.glyphs[1].min.x, c.x + 5);
    }
}

TEST(TextLayout, LinesBreakWhereTheyShould) {
    struct Case {
        const char* text;
        float width;
        // Expected width of each line. "aa bb" takes 25 and " cc" would make it 40, over 30, so it
        // breaks there. At width 45 four CJK characters fit, but the mark would then open the next
        // line, so the fourth moves down with it: 30 and 20. In the mixed text "Level 12 " is 45
        // and one CJK character makes 55; a second would pass 60.
        std::vector<float> lines;
    } cases[] = {
        {"aa bb", 100, {25}},
        {"aa bb cc", 30, {25, 10}},
        {"aa bb   cc", 30, {25, 10}},  // the spaces at the break vanish
        {"abcdefgh", 20, {20, 20}},    // a word wider than the box is cut
        {"ab\ncd", 100, {10, 10}},
        {"ab\n\ncd", 100, {10, 0, 10}},
        {"ab   ", 100, {10}},          // trailing spaces do not shift a centred line
        {"占领领土！", 35, {30, 20}},  // CJK breaks between characters
        {"占领领土！", 45, {30, 20}},  // the mark never starts a line: it takes a character along
        {"土！", 15, {20}},            // or, with nothing to take, hangs over the edge
        {"Level 12 下一关", 60, {55, 20}},
    };
    FakeGlyphs glyphs;
    for (const Case& c : cases) {
        const auto block =
            TextLayout::Layout(Plain(c.text), 10, {c.width, 100}, TextAnchor::UpperLeft, glyphs);
        // Exact comparison works because the widths are multiples of 5, which floats hold exactly.
        EXPECT_EQ(block.lineWidths, c.lines) << c.text;
    }
}

TEST(TextLayout, LinesStackDownwardsAndCentreAsABlock) {
    FakeGlyphs glyphs;
    // Two lines of height 10 with 11 between baselines: the block is 21 tall.
    const auto block = TextLayout::Layout(Plain("aa bb"), 10, {15, 41}, TextAnchor::MiddleCenter, glyphs);
    ASSERT_EQ(block.baselines.size(), 2u);
    // The block's top is at (41 + 21) / 2 = 31, and the ascent of 8 puts the first baseline at 23,
    // the second at 12.
    EXPECT_FLOAT_EQ(block.baselines[0], 31 - 8);
    EXPECT_FLOAT_EQ(block.baselines[1], 31 - 8 - 11);
    EXPECT_FLOAT_EQ(block.glyphs[0].min.x, 2.5f);

    const auto unwrapped =
        TextLayout::Layout(Plain("aa bb"), 10, {15, 41}, TextAnchor::MiddleCenter, glyphs, false);
    // The last argument turns wrapping off, so the line stays 25 wide in a box of 15.
    EXPECT_EQ(unwrapped.lineWidths, std::vector<float>{25});
}

TEST(TextLayout, RunsKeepTheirColoursAndSpacesDrawNothing) {
    FakeGlyphs glyphs;
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const auto block = TextLayout::Layout({{"a ", red, false}, {"b", blue, true}}, 10, {100, 20},
                                          TextAnchor::UpperLeft, glyphs);
    ASSERT_EQ(block.glyphs.size(), 2u);
    EXPECT_EQ(block.glyphs[0].color, red);
    EXPECT_EQ(block.glyphs[1].color, blue);
    // The space has no glyph in the block but still moves the pen: 5 for "a" and 5 for the space
    // put "b" at 10, even across the change of run.
    EXPECT_FLOAT_EQ(block.glyphs[1].min.x, 10);
    EXPECT_TRUE(TextLayout::Layout(Plain(""), 10, {100, 20}, TextAnchor::UpperLeft, glyphs).glyphs.empty());
}

TEST(TextLayout, LayingOutIntoAUsedBlockGivesWhatAFreshLayoutGives) {
    FakeGlyphs glyphs;
    const Color red{1, 0, 0, 1};
    // Long, short and empty texts alternate, so glyphs, lines or baselines left from a longer text
    // would show up in the next, shorter one.
    const std::vector<std::vector<TextRun>> texts = {
        Plain("aa bb cc dd ee ff gg"), Plain("ab"), Plain(""), {{"a ", red, false}, {"b\ncd", Color::white(), true}},
        Plain("占领领土！ 占领"), Plain("x"),
    };
    // Both the layout object and the block live through all rounds, so leftovers in either would
    // be noticed.
    TextLayout layout;
    render::TextBlock reused;
    for (size_t i = 0; i < texts.size(); ++i) {
        layout.LayoutInto(reused, texts[i], 10, {30, 40}, TextAnchor::MiddleCenter, glyphs);
        const auto fresh = TextLayout::Layout(texts[i], 10, {30, 40}, TextAnchor::MiddleCenter, glyphs);
        EXPECT_EQ(reused.lineWidths, fresh.lineWidths) << i;
        EXPECT_EQ(reused.baselines, fresh.baselines) << i;
        ASSERT_EQ(reused.glyphs.size(), fresh.glyphs.size()) << i;
        for (size_t g = 0; g < fresh.glyphs.size(); ++g) {
            EXPECT_EQ(reused.glyphs[g].min, fresh.glyphs[g].min) << i << " " << g;
            EXPECT_EQ(reused.glyphs[g].max, fresh.glyphs[g].max) << i << " " << g;
            EXPECT_EQ(reused.glyphs[g].color, fresh.glyphs[g].color) << i << " " << g;
        }
    }
}

TEST(TextLayout, DecodesUtf8AndReplacesWhatIsNot) {
    // Each byte that cannot be decoded gives one U+FFFD, so a three-byte surrogate gives three,
    // and decoding goes on with the next byte. "\xFF" and "a" are separate literals because a hex
    // escape would otherwise take in the letter a as another digit.
    struct Case {
        const char* bytes;
        std::u32string chars;
    } cases[] = {
        {"a", U"a"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE9\xA2\x86", U"\u9886"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xFF"
         "a",
         U"\uFFFDa"},
        {"\xE9\xA2", U"\uFFFD\uFFFD"},            // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::DecodeUtf8(c.bytes), c.chars) << c.bytes;
}

}  // namespace
