#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A stretch of text in one colour and weight.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// A label. With rich text on, <color=name>, <color=#RRGGBB>, <color=#RRGGBBAA> and <b>
// markup (nested, closed by </color> and </b>) colour and embolden parts of it; markup
// that does not parse stays in the text as written, as a player would then see it.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text) {
        if (text == text_) return;
        text_ = std::move(text);
        parsed_ = false;
    }
    // The text as runs; without rich text one run with the whole string.
    const std::vector<TextRun>& runs() const;
    // The characters a player sees, markup removed.
    std::string visibleText() const;

    bool richText = true;
    float fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    static std::vector<TextRun> Parse(std::string_view text, Color base, bool bold);
    // The same into `out`, whose runs and their strings are reused: a label whose number
    // changes every frame is parsed again without touching the heap.
    static void ParseInto(std::vector<TextRun>& out, std::string_view text, Color base, bool bold);
    // A colour name or #RRGGBB / #RRGGBBAA; false when it is neither.
    static bool ParseColor(std::string_view value, Color& out);

private:
    std::string text_;
    mutable std::vector<TextRun> runs_;
    mutable bool parsed_ = false;
    mutable Color parsedColor_;
    mutable bool parsedBold_ = false;
    mutable bool parsedRich_ = true;
};

}  // namespace engine
