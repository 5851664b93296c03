#include "services/Analytics.h"

#include <utility>

namespace game {
namespace {
Analytics::Sink& CurrentSink() {
    static Analytics::Sink sink;
    return sink;
}
}  // namespace

void Analytics::StartLevelEvent(int level) {
    if (CurrentSink()) CurrentSink()(LevelEvent{LevelEvent::Kind::Start, level, LevelResult::Win, 0});
}

void Analytics::EndLevelEvent(int level, LevelResult result, int time) {
    if (CurrentSink()) CurrentSink()(LevelEvent{LevelEvent::Kind::Finish, level, result, time});
}

void Analytics::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

}  // namespace game
