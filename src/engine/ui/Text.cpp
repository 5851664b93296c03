#include "engine/ui/Text.h"

#include <array>
#include <cctype>

namespace engine {

namespace {
struct NamedColor {
    std::string_view name;
    Color color;
};
constexpr std::array<NamedColor, 16> kNamedColors{{
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 0.627f, 1}},
    {"green", {0, 0.502f, 0, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.922f, 0.016f, 1}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void Append(std::vector<TextRun>& runs, std::string_view text, Color color, bool bold) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color && runs.back().bold == bold) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), color, bold});
}
}  // namespace

bool Text::ParseColor(std::string_view value, Color& out) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        if (value.size() != 7 && value.size() != 9) return false;
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i + 1 < value.size(); i += 2) {
            const int hi = HexDigit(value[i + 1]);
            const int lo = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    for (const NamedColor& n : kNamedColors) {
        if (n.name == value) {
            out = n.color;
            return true;
        }
    }
    return false;
}

std::vector<TextRun> Text::Parse(std::string_view text, Color base, bool bold) {
    std::vector<TextRun> runs;
    std::vector<Color> colors{base};
    int boldDepth = bold ? 1 : 0;
    size_t i = 0;
    size_t plainStart = 0;
    auto flush = [&](size_t end) {
        Append(runs, text.substr(plainStart, end - plainStart), colors.back(), boldDepth > 0);
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i);
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        Color c;
        if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
            flush(i);
            colors.push_back(c);
        } else if (tag == "/color" && colors.size() > 1) {
            flush(i);
            colors.pop_back();
        } else if (tag == "b") {
            flush(i);
            ++boldDepth;
        } else if (tag == "/b" && boldDepth > (bold ? 1 : 0)) {
            flush(i);
            --boldDepth;
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
            plainStart = i;
        } else {
            ++i;
        }
    }
    flush(text.size());
    return runs;
}

const std::vector<TextRun>& Text::runs() const {
    if (!parsed_ || parsedColor_ != color || parsedBold_ != bold || parsedRich_ != richText) {
        runs_ = richText ? Parse(text_, color, bold) : std::vector<TextRun>{};
        if (!richText && !text_.empty()) runs_.push_back({text_, color, bold});
        parsed_ = true;
        parsedColor_ = color;
        parsedBold_ = bold;
        parsedRich_ = richText;
    }
    return runs_;
}

std::string Text::visibleText() const {
    std::string out;
    for (const TextRun& r : runs()) out += r.text;
    return out;
}

}  // namespace engine
