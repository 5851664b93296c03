#pragma once

#include <chrono>
#include <cstdint>

namespace game {

// A UTC moment saved as a Windows file time: 100-nanosecond ticks since 1601-01-01 UTC.
// The saved records hold it as {"value": ticks}; 0 means "never".
struct JsonDateTime {
    using TimePoint = std::chrono::system_clock::time_point;

    // File time of the Unix epoch.
    static constexpr int64_t kUnixEpochTicks = 116444736000000000;
    static constexpr int64_t kTicksPerSecond = 10000000;
    // The last tick of 9999-12-31 UTC, the end of the calendar file times are used with.
    static constexpr int64_t kMaxTicks = 2650467743999999999;

    int64_t value = 0;

    static JsonDateTime FromDateTime(TimePoint utc);
    // Saturates at the ends of the clock's range, so any stored number converts.
    TimePoint ToDateTime() const;
    // Ticks from `from` to `to`, negative when `to` is earlier; saturates rather than
    // overflows, since a damaged record may hold any number.
    static int64_t TicksBetween(JsonDateTime from, JsonDateTime to);

    bool operator==(const JsonDateTime&) const = default;

    template <class V>
    void Fields(V& v) {
        v("value", value);
    }
};

}  // namespace game
