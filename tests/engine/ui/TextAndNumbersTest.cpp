#include <gtest/gtest.h>

#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"

namespace {
using namespace engine;

TEST(NumberFormat, CustomPatterns) {
    struct Case {
        long long value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {0, "$#,0", "$0"},
        {7, "$#,0", "$7"},
        {999, "$#,0", "$999"},
        {1000, "$#,0", "$1,000"},
        {1234567, "$#,0", "$1,234,567"},
        {-1234, "$#,0", "-$1,234"},
        {-5, "0;(0)", "(5)"},
        {42, "0000", "0042"},
        {0, "#", ""},
        {5, "'#'0 pts", "#5 pts"},
        {9223372036854775807LL, "#,0", "9,223,372,036,854,775,807"},
        {-9223372036854775807LL - 1, "0", "-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.pattern << " " << c.value;
    EXPECT_EQ(FormatNumber(1234567, "$#,0", NumberCulture{"\u00a0", ",", "-"}), "$1\u00a0234\u00a0567");
}

TEST(RichText, MarkupBecomesRuns) {
    const Color white = Color::white();
    Color yellow;
    ASSERT_TRUE(Text::ParseColor("yellow", yellow));
    const auto runs = Text::Parse("You control <color=yellow>37%</color> of the territory!", white, false);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (TextRun{"You control ", white, false}));
    EXPECT_EQ(runs[1], (TextRun{"37%", yellow, false}));
    EXPECT_EQ(runs[2], (TextRun{" of the territory!", white, false}));

    const auto nested = Text::Parse("<color=#FF000080>a<b>b<color=red>c</color></b></color>d", white, false);
    ASSERT_EQ(nested.size(), 4u);
    EXPECT_EQ(nested[0].color, (Color{1, 0, 0, 128.0f / 255}));
    EXPECT_TRUE(nested[1].bold);
    EXPECT_EQ(nested[2].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(nested[3], (TextRun{"d", white, false}));
}

TEST(RichText, BrokenMarkupStaysVisible) {
    const char* cases[] = {"<color=nocolor>x</color>", "a < b", "</color>", "<color=#12>x", "tail <b"};
    for (const char* c : cases) {
        Text t;
        t.SetText(c);
        // Only tags that parse are removed: the unknown colour's tag stays, its closing
        // tag has nothing to close and stays too.
        EXPECT_EQ(t.visibleText(), c) << c;
    }
    Text plain;
    plain.richText = false;
    plain.SetText("<b>raw</b>");
    EXPECT_EQ(plain.visibleText(), "<b>raw</b>");
}

}  // namespace
