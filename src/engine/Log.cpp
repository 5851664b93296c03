/*
 * Sends each line to one process-wide sink, or to stderr while that sink is empty. LogCapture
 * swaps in its own sink and keeps the old one on a stack, so captures must end in the reverse
 * order of their creation.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
std::vector<Log::Sink>& SavedSinks() {
    static std::vector<Log::Sink> saved;
    return saved;
}
}  // namespace

void Log::Info(std::string_view line) {
    auto& sink = CurrentSink();
    if (sink) {
        sink(line);
        return;
    }
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

LogCapture::LogCapture() {
    SavedSinks().push_back(CurrentSink());
    CurrentSink() = [this](std::string_view line) { lines_.emplace_back(line); };
}

LogCapture::~LogCapture() {
    CurrentSink() = std::move(SavedSinks().back());
    SavedSinks().pop_back();
}

bool LogCapture::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace engine
