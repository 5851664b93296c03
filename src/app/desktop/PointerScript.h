#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/input/Input.h"

namespace desktop {

// A scripted finger: lines "<seconds> down|move|up <x> <y>", x and y as fractions of the
// window from its top-left corner, so one script plays the same at any window size.
// Blank lines and everything after '#' are ignored.
class PointerScript {
public:
    struct Step {
        double at;
        engine::Input::EventKind kind;
        engine::Vector2 where;  // fractions, top-left origin
    };

    // False with "<line>: <what is wrong>" in `error`.
    bool Parse(std::string_view text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    // Queues every step due by `now` (seconds of the game's real-time clock), in pixels
    // with the bottom-left origin the engine uses.
    void Feed(double now, engine::Input& input, int width, int height);

    const std::vector<Step>& steps() const { return steps_; }
    bool done() const { return next_ >= steps_.size(); }
    double lastTime() const { return steps_.empty() ? 0 : steps_.back().at; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace desktop
