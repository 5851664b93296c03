#pragma once

#include <functional>

#include "core/Enums.h"

namespace engine {
class AnalyticsTransport;
}

namespace game {

// Reports the start and the end of every level. Each report is an event name with string
// parameters in a fixed order, handed to the analytics transport installed at start-up and
// sent at once. A sink may watch the same reports in typed form (the simulator's event
// stream, tests). With neither installed the reports are dropped.
class Analytics {
public:
    struct LevelEvent {
        enum class Kind { Start, Finish, Leave } kind = Kind::Start;
        int level = 0;
        // Only for Finish (Leave keeps Win here and reports "Quit").
        LevelResult result = LevelResult::Win;
        int time = 0;  // whole seconds of game time the level lasted
        bool operator==(const LevelEvent&) const = default;
    };
    using Sink = std::function<void(const LevelEvent&)>;

    // "level_start": level_number.
    static void StartLevelEvent(int level);
    // "level_finish": level_number, result ("Win" / "Lose"), time.
    static void EndLevelEvent(int level, LevelResult result, int time);
    // "level_finish" with result "Quit": the player left the level before it ended.
    static void LeaveLevelEvent(int level, int time);

    // Null drops the reports; the transport must outlive its use.
    static void SetTransport(engine::AnalyticsTransport* transport);
    // An empty sink drops the reports.
    static void SetSink(Sink sink);
};

}  // namespace game
