/*
 * Turns label markup into runs of uniform colour and weight. ParseInto scans for tags, tracks the
 * open colours and the bold depth, and hands each stretch between recognised tags to Append.
 * runs() caches the result and reparses when the text or a style field differs from the last
 * parse; visibleText joins those same runs.
 */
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
    // The cast matters because tolower is undefined for negative char values other than EOF.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The first `used` runs are this parse's; the rest are kept from an earlier one so their
// strings can be written over.
void Append(std::vector<TextRun>& runs, size_t& used, std::string_view text, Color color, bool bold) {
    if (text.empty()) return;
    // Equal neighbours merge, so "a<b></b>b" yields the single run "ab".
    if (used > 0 && runs[used - 1].color == color && runs[used - 1].bold == bold) {
        runs[used - 1].text.append(text);
        return;
    }
    if (used == runs.size()) runs.emplace_back();
    TextRun& run = runs[used++];
    // Assigning into an old run lets its string keep its buffer when the text fits.
    run.text.assign(text);
    run.color = color;
    run.bold = bold;
}

// The colours open at a point of the markup, innermost last. Labels nest two or three deep;
// deeper markup spills onto the heap.
class ColorStack {
public:
    // The base colour sits at the bottom and must stay there, as Back needs at least one entry;
    // ParseInto pops only while size() is above 1.
    explicit ColorStack(Color base) { Push(base); }
    void Push(Color c) {
        if (size_ < near_.size())
            near_[size_] = c;
        else
            far_.push_back(c);
        ++size_;
    }
    void Pop() {
        // Tested before the decrement: with nine colours open the ninth is in far_, with eight the
        // last is in near_.
        if (size_ > near_.size()) far_.pop_back();
        --size_;
    }
    Color Back() const { return size_ > near_.size() ? far_.back() : near_[size_ - 1]; }
    size_t size() const { return size_; }

private:
    std::array<Color, 8> near_{};
    std::vector<Color> far_;
    size_t size_ = 0;
};
}  // namespace

bool Text::ParseColor(std::string_view value, Color& out) {
    // The length check stops a lone quote from counting as both opening and closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        if (value.size() != 7 && value.size() != 9) return false;
        // Alpha stays 1 when only six digits are given.
        float c[4] = {1, 1, 1, 1};
        // Each step reads the two digits after i, skipping the '#': "#FF8000" gives 255, 128 and
        // 0, so about 1, 0.502 and 0.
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
        // The match is exact and case-sensitive: "Red" is not found, and out keeps its value.
        if (n.name == value) {
            out = n.color;
            return true;
        }
    }
    return false;
}

std::vector<TextRun> Text::Parse(std::string_view text, Color base, bool bold) {
    std::vector<TextRun> runs;
    ParseInto(runs, text, base, bold);
    return runs;
}

void Text::ParseInto(std::vector<TextRun>& runs, std::string_view text, Color base, bool bold) {
    size_t used = 0;
    ColorStack colors(base);
    int boldDepth = bold ? 1 : 0;
    size_t i = 0;
    size_t plainStart = 0;
    auto flush = [&](size_t end) {
        // Must run before a tag changes the colour or the depth, because the pending text belongs
        // to the style in force before that tag.
        Append(runs, used, text.substr(plainStart, end - plainStart), colors.Back(), boldDepth > 0);
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i);
        // With no '>' left no further tag can be complete, so the rest is plain text.
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        Color c;
        if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
            flush(i);
            colors.Push(c);
        } else if (tag == "/color" && colors.size() > 1) {
            flush(i);
            colors.Pop();
        } else if (tag == "b") {
            flush(i);
            ++boldDepth;
        } else if (tag == "/b" && boldDepth > (bold ? 1 : 0)) {
            // A label that is bold itself starts at depth 1, and a stray </b> cannot take it below
            // that; the tag stays as text.
            flush(i);
            --boldDepth;
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
            plainStart = i;
        } else {
            // Only the '<' is passed over and plainStart stays put, so the text is kept and a tag
            // inside the failed stretch is still found: in "1 < 2 <b>x</b>" the first try reads "
            // 2 <b" and fails, then <b> is recognised.
            ++i;
        }
    }
    flush(text.size());
    // Drops runs left over from a longer earlier parse.
    runs.resize(used);
}

const std::vector<TextRun>& Text::runs() const {
    // Colour, bold and richText are public fields that change without notice, so they are compared
    // with the values last parsed; SetText clears parsed_ itself.
    if (!parsed_ || parsedColor_ != color || parsedBold_ != bold || parsedRich_ != richText) {
        if (richText) {
            ParseInto(runs_, text_, color, bold);
        } else {
            // Empty text gives no runs at all, matching what the markup path yields.
            runs_.resize(text_.empty() ? 0 : 1);
            if (!text_.empty()) {
                runs_[0].text.assign(text_);
                runs_[0].color = color;
                runs_[0].bold = bold;
            }
        }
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
