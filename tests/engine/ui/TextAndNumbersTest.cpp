/*
 * Covers the two steps between game data and a label: FormatNumber turns integers into text by a
 * pattern, and Text splits markup into runs of one colour and weight. Parsing is checked through
 * the static Parse, through ParseInto with a reused list and through a Text object, which have to
 * agree. Markup that does not parse must remain visible as written.
 */
#include <gtest/gtest.h>

#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"

namespace {
using namespace engine;

TEST(NumberFormat, CustomPatterns) {
    // The rows cover one rule each: a second section after the semicolon formats negatives and
    // replaces the minus sign, 0 pads with zeros, # drops a lone zero, and quotes make a pattern
    // character literal. The smallest value is written as a subtraction because its digits alone
    // do not fit a long long; for the same reason its sign cannot simply be flipped before
    // formatting.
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
    // The comma in the pattern only asks for grouping; the separator written is the culture's,
    // here a non-breaking space.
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
    // Closing three tags in a row between c and d adds no empty runs.
    ASSERT_EQ(nested.size(), 4u);
    EXPECT_EQ(nested[0].color, (Color{1, 0, 0, 128.0f / 255}));
    EXPECT_TRUE(nested[1].bold);
    // The inner colour replaces the outer one entirely, alpha included: c is opaque although the
    // enclosing colour has alpha 128/255.
    EXPECT_EQ(nested[2].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(nested[3], (TextRun{"d", white, false}));
}

TEST(RichText, ParsingIntoUsedRunsGivesWhatAFreshParseGives) {
    // Shapes that grow, shrink and change colours, into the same list one after another, as a
    // label's text changes from frame to frame.
    const char* texts[] = {
        "You control <color=yellow>37%</color> of the territory!",
        "plain",
        "<color=red>a</color><color=blue>b</color><b>c</b>d",
        "",
        "<color=#00FF00>a much longer run than any before it, past the short-string size</color>",
        "You control <color=yellow>38%</color> of the territory!",
        "<color=yellow>x",
    };
    const Color white = Color::white();
    // Deliberately not cleared between texts, so text, colour, weight or surplus runs left from
    // the previous parse would show up as a difference.
    std::vector<TextRun> reused;
    for (const char* text : texts)
        for (bool bold : {false, true}) {
            Text::ParseInto(reused, text, white, bold);
            EXPECT_EQ(reused, Text::Parse(text, white, bold)) << text;
        }
    Text label;
    for (const char* text : texts) {
        label.SetText(text);
        EXPECT_EQ(label.runs(), Text::Parse(text, white, false)) << text;
    }
    label.richText = false;
    label.SetText("<b>as written</b>");
    ASSERT_EQ(label.runs().size(), 1u);
    EXPECT_EQ(label.runs()[0].text, "<b>as written</b>");
    // Empty text gives an empty list, not one run with an empty string.
    label.SetText("");
    EXPECT_TRUE(label.runs().empty());
}

TEST(RichText, BrokenMarkupStaysVisible) {
    // An unknown colour name, a bare less-than sign, a closing tag with nothing open, a colour
    // with too few hex digits and a tag cut off by the end of the text.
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
