#include "render/ui/TextLayout.h"

#include <cstddef>

namespace render {

namespace {

struct Char {
    char32_t code;
    const GlyphBox* glyph;
    const engine::TextRun* run;
};

struct Line {
    size_t begin, end;
    float width;
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Closing marks stay with the character before them; a line never starts with one.
bool IsClosing(char32_t c) {
    constexpr std::u32string_view kClosing = U"！，。？、：；）!,.?:;)";
    return kClosing.find(c) != std::u32string_view::npos;
}

float Advance(const Char& c, float fontSize) {
    return c.glyph->advance * fontSize;
}

float WidthOf(const std::vector<Char>& chars, size_t begin, size_t end, float fontSize) {
    while (end > begin && IsSpace(chars[end - 1].code)) --end;
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += Advance(chars[i], fontSize);
    return w;
}

std::vector<Line> BreakLines(const std::vector<Char>& chars, float fontSize, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t begin = 0, breakAt = kNone;
    float x = 0;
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
        const bool overflows = wrap && !IsSpace(c) && i > begin && x + advance > maxWidth + 0.01f;
        if (overflows && breakAt != kNone && breakAt > begin) {
            close(breakAt, breakAt);
            x = WidthOf(chars, begin, i, fontSize);
        } else if (overflows && !IsClosing(c)) {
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
    close(chars.size(), chars.size());
    return lines;
}

int Column(engine::TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(engine::TextAnchor a) {
    return static_cast<int>(a) / 3;
}

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are not characters either.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

TextBlock TextLayout::Layout(const std::vector<engine::TextRun>& runs, float fontSize, engine::Vector2 box,
                             engine::TextAnchor alignment, GlyphSource& glyphs, bool wrap) {
    std::vector<Char> chars;
    for (const engine::TextRun& run : runs)
        for (char32_t c : DecodeUtf8(run.text))
            if (c != U'\r') chars.push_back({c, &glyphs.Glyph(c == U'\n' ? U' ' : c, run.bold), &run});

    TextBlock block;
    if (chars.empty() || fontSize <= 0) return block;
    const std::vector<Line> lines = BreakLines(chars, fontSize, box.x, wrap);

    const float ascent = glyphs.ascent() * fontSize;
    const float descent = glyphs.descent() * fontSize;
    const float lineHeight = ascent - descent + glyphs.lineGap() * fontSize;
    const float height = ascent - descent + lineHeight * static_cast<float>(lines.size() - 1);
    const int row = Row(alignment);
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
            x += g.advance * fontSize;
        }
    }
    return block;
}

}  // namespace render
