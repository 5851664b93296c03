/*
 * Turns styled UTF-8 runs into coloured glyph quads placed inside a box. `LayoutInto` decodes the
 * runs into one flat character array, `BreakLines` cuts that array into index ranges, and a last
 * pass moves a pen along each range to emit quads, top line first. Lines refer to characters by
 * index, so the array must not change between breaking and placing. Glyph metrics are in units of
 * the font size and are scaled at each use.
 */
#include "render/ui/TextLayout.h"

#include <cstddef>

namespace render {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Closing marks stay with the character before them; a line never starts with one.
bool IsClosing(char32_t c) {
    constexpr std::u32string_view kClosing = U"！，。？、：；）!,.?:;)";
    return kClosing.find(c) != std::u32string_view::npos;
}

template <typename C>
float Advance(const C& c, float fontSize) {
    return c.glyph->advance * fontSize;
}

// Trailing spaces are trimmed so they don't shift centred or right-aligned lines; leading ones
// still count.
template <typename C>
float WidthOf(const std::vector<C>& chars, size_t begin, size_t end, float fontSize) {
    while (end > begin && IsSpace(chars[end - 1].code)) --end;
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += Advance(chars[i], fontSize);
    return w;
}

// Relies on the anchors being numbered row by row from the top left, three to a row: value 5 is
// column 2 (right), row 1 (middle).
int Column(engine::TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(engine::TextAnchor a) {
    return static_cast<int>(a) / 3;
}

}  // namespace

void TextLayout::BreakLines(const std::vector<Char>& chars, float fontSize, float maxWidth, bool wrap,
                            std::vector<Line>& lines) {
    lines.clear();
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t begin = 0, breakAt = kNone;
    float x = 0;
    // `end` and `next` differ only at a newline, which belongs to neither line. The break point is
    // reset because it lay in the line just closed.
    auto close = [&](size_t end, size_t next) {
        lines.push_back({begin, end, WidthOf(chars, begin, end, fontSize)});
        begin = next;
        breakAt = kNone;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].code;
        if (c == U'\n') {
            close(i, i + 1);
            x = 0;
            continue;
        }
        const float advance = Advance(chars[i], fontSize);
        // A space never starts a new line, and `i > begin` leaves at least one character on a line
        // even in a box narrower than a glyph. The small tolerance absorbs float rounding when
        // text fits exactly.
        const bool overflows = wrap && !IsSpace(c) && i > begin && x + advance > maxWidth + 0.01f;
        if (overflows && breakAt != kNone && breakAt > begin) {
            close(breakAt, breakAt);
            // The characters since the break move down with this one. With advances of 1 and a
            // width of 5, "ab cdef" overflows at "e": the first line closes after the space with
            // width 2, and `x` restarts at 2 for "cd".
            x = WidthOf(chars, begin, i, fontSize);
        } else if (overflows && !IsClosing(c)) {
            // With no earlier break the word is cut here; a closing mark overhangs instead.
            close(i, i);
            x = 0;
        }
        x += advance;
        if (IsSpace(c)) {
            breakAt = i + 1;
        } else if (TextLayout::IsCjk(c) && i + 1 < chars.size() && !IsClosing(chars[i + 1].code)) {
            breakAt = i + 1;
        }
    }
    // Runs even when nothing is left, so text ending in a newline gets an empty last line and
    // `lines` is never empty.
    close(chars.size(), chars.size());
}

size_t TextLayout::DecodeAt(std::string_view s, size_t i, char32_t& out) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character. `i` must be within `s`.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        ok = (next & 0xC0) == 0x80;
        // Each continuation byte adds six bits: E4 B8 AD gives 0x4, 0x138, then 0x4E2D.
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters either.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (!ok) {
        out = U'\uFFFD';
        // Only one byte is skipped, so a valid character right after a broken sequence is still
        // found.
        return i + 1;
    }
    out = c;
    return i + static_cast<size_t>(extra) + 1;
}

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        i = DecodeAt(s, i, c);
        out.push_back(c);
    }
    return out;
}

bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

TextBlock TextLayout::Layout(const std::vector<engine::TextRun>& runs, float fontSize, engine::Vector2 box,
                             engine::TextAnchor alignment, GlyphSource& glyphs, bool wrap) {
    TextBlock block;
    TextLayout().LayoutInto(block, runs, fontSize, box, alignment, glyphs, wrap);
    return block;
}

void TextLayout::LayoutInto(TextBlock& block, const std::vector<engine::TextRun>& runs, float fontSize,
                            engine::Vector2 box, engine::TextAnchor alignment, GlyphSource& glyphs, bool wrap) {
    block.glyphs.clear();
    block.lineWidths.clear();
    block.baselines.clear();
    std::vector<Char>& chars = chars_;
    chars.clear();
    for (const engine::TextRun& run : runs) {
        const std::string_view text = run.text;
        for (size_t i = 0; i < text.size();) {
            char32_t c;
            i = DecodeAt(text, i, c);
            // A newline borrows the space's glyph so the pointer is always set, though no line
            // range includes it. Glyph addresses are kept while later glyphs are fetched, so the
            // source must not move them.
            if (c != U'\r') chars.push_back({c, &glyphs.Glyph(c == U'\n' ? U' ' : c, run.bold), &run});
        }
    }
    if (chars.empty() || fontSize <= 0) return;
    BreakLines(chars, fontSize, box.x, wrap, lines_);
    const std::vector<Line>& lines = lines_;

    const float ascent = glyphs.ascent() * fontSize;
    const float descent = glyphs.descent() * fontSize;
    const float lineHeight = ascent - descent + glyphs.lineGap() * fontSize;
    const float height = ascent - descent + lineHeight * static_cast<float>(lines.size() - 1);
    const int row = Row(alignment);
    // Top of the text block, y up. With a line height of 22, ascent 16 and descent -4, three lines
    // are 64 high; centred in a box of 100 they start at 82, with the first baseline at 66.
    const float top = row == 0 ? box.y : row == 1 ? (box.y + height) * 0.5f : height;

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float baseline = top - ascent - lineHeight * static_cast<float>(l);
        const int column = Column(alignment);
        float x = column == 0 ? 0 : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
        block.lineWidths.push_back(line.width);
        block.baselines.push_back(baseline);
        for (size_t i = line.begin; i < line.end; ++i) {
            const GlyphBox& g = *chars[i].glyph;
            if (g.visible) {
                block.glyphs.push_back({{x + g.x0 * fontSize, baseline + g.y0 * fontSize},
                                        {x + g.x1 * fontSize, baseline + g.y1 * fontSize},
                                        g.u0,
                                        g.v0,
                                        g.u1,
                                        g.v1,
                                        chars[i].run->color});
            }
            // The pen also moves past glyphs that draw nothing, such as spaces.
            x += g.advance * fontSize;
        }
    }
}

}  // namespace render
