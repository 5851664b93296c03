#include "progression/JsonDateTime.h"

#include <limits>

namespace game {
namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

int64_t Saturate(__int128 v) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    if (v > kMax) return kMax;
    if (v < kMin) return kMin;
    return static_cast<int64_t>(v);
}

// The clock's unit differs between platforms (nanoseconds here, microseconds on the web):
// one clock unit is kTicksPerUnitNum / kTicksPerUnitDen file-time ticks.
using ClockPeriod = JsonDateTime::TimePoint::period;
constexpr __int128 kTicksPerUnitNum = static_cast<__int128>(ClockPeriod::num) * Ticks::period::den;
constexpr __int128 kTicksPerUnitDen = static_cast<__int128>(ClockPeriod::den) * Ticks::period::num;

}  // namespace

JsonDateTime JsonDateTime::FromDateTime(TimePoint utc) {
    // Truncates toward the Unix epoch to whole ticks; both platforms' clocks are finer.
    __int128 sinceUnix =
        static_cast<__int128>(utc.time_since_epoch().count()) * kTicksPerUnitNum / kTicksPerUnitDen;
    return JsonDateTime{Saturate(sinceUnix + kUnixEpochTicks)};
}

JsonDateTime::TimePoint JsonDateTime::ToDateTime() const {
    __int128 units = (static_cast<__int128>(value) - kUnixEpochTicks) * kTicksPerUnitDen / kTicksPerUnitNum;
    return TimePoint(TimePoint::duration(Saturate(units)));
}

int64_t JsonDateTime::TicksBetween(JsonDateTime from, JsonDateTime to) {
    return Saturate(static_cast<__int128>(to.value) - from.value);
}

}  // namespace game
