/*
 * Turns each level report into two forms: a named event with string parameters for the transport,
 * and a typed LevelEvent for the sink. The public methods build both and pass them to Send, which
 * delivers to whichever receivers are set in the process-wide slots.
 */
#include "services/Analytics.h"

#include <string>
#include <utility>

#include "engine/platform/AnalyticsTransport.h"

namespace game {
namespace {

// A function-local static is constructed on first use, so setting a sink works even during static
// initialisation.
Analytics::Sink& CurrentSink() {
    static Analytics::Sink sink;
    return sink;
}

engine::AnalyticsTransport*& CurrentTransport() {
    static engine::AnalyticsTransport* transport = nullptr;
    return transport;
}

void Send(const Analytics::LevelEvent& event, const char* name, const engine::AnalyticsParams& params) {
    if (engine::AnalyticsTransport* transport = CurrentTransport()) {
        transport->ReportEvent(name, params);
        // Levels are minutes apart and a session may end at any moment: nothing waits.
        transport->Flush();
    }
    if (CurrentSink()) CurrentSink()(event);
}

}  // namespace

void Analytics::StartLevelEvent(int level) {
    Send(LevelEvent{LevelEvent::Kind::Start, level, LevelResult::Win, 0}, "level_start",
         {{"level_number", std::to_string(level)}});
}

void Analytics::EndLevelEvent(int level, LevelResult result, int time) {
    Send(LevelEvent{LevelEvent::Kind::Finish, level, result, time}, "level_finish",
         {{"level_number", std::to_string(level)},
          {"result", std::string(ToString(result))},
          {"time", std::to_string(time)}});
}

void Analytics::LeaveLevelEvent(int level, int time) {
    // Leaving level 7 after 42 seconds sends "7", "Quit" and "42" under the finish event's name,
    // while the sink gets Win; it must check kind before trusting result.
    Send(LevelEvent{LevelEvent::Kind::Leave, level, LevelResult::Win, time}, "level_finish",
         {{"level_number", std::to_string(level)}, {"result", "Quit"}, {"time", std::to_string(time)}});
}

void Analytics::SetTransport(engine::AnalyticsTransport* transport) {
    CurrentTransport() = transport;
}

void Analytics::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

}  // namespace game
