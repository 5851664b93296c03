#pragma once

#include <functional>

#include "core/Enums.h"

namespace game {

// Reports the start and the end of every level. Where the reports go is up to the host:
// a sink installed at start-up (the analytics transport, or a recorder in tests); with no
// sink they are dropped.
class Analytics {
public:
    struct LevelEvent {
        enum class Kind { Start, Finish } kind = Kind::Start;
        int level = 0;
        // Only for Finish.
        LevelResult result = LevelResult::Win;
        int time = 0;  // whole seconds of game time the level lasted
        bool operator==(const LevelEvent&) const = default;
    };
    using Sink = std::function<void(const LevelEvent&)>;

    static void StartLevelEvent(int level);
    static void EndLevelEvent(int level, LevelResult result, int time);

    // An empty sink drops the reports.
    static void SetSink(Sink sink);
};

}  // namespace game
