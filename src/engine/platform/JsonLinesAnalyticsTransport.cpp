#include "engine/platform/JsonLinesAnalyticsTransport.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/platform/Clock.h"

namespace engine {
namespace {

// A disk that stays full for a whole session must not grow the game's memory without end;
// the oldest reports go first.
constexpr size_t kMaxWaiting = 1000;

std::string IsoUtc(Clock::TimePoint t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

JsonLinesAnalyticsTransport::JsonLinesAnalyticsTransport(std::filesystem::path file, const Clock& clock)
    : file_(std::move(file)), clock_(clock) {}

JsonLinesAnalyticsTransport::~JsonLinesAnalyticsTransport() {
    Flush();
}

std::string JsonLinesAnalyticsTransport::FormatLine(const std::string& name, const AnalyticsParams& params,
                                                    const std::string& utcTime) {
    nlohmann::ordered_json line;
    line["event"] = name;
    auto& fields = line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) fields[key] = value;
    line["at"] = utcTime;
    // A stray byte in a value must cost that byte, not the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsTransport::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    if (waiting_.size() >= kMaxWaiting) waiting_.pop_front();
    waiting_.push_back(FormatLine(name, params, IsoUtc(clock_.UtcNow())));
}

void JsonLinesAnalyticsTransport::Flush() {
    if (waiting_.empty()) return;
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
    std::FILE* out = std::fopen(file_.c_str(), "a");
    if (!out) return;
    size_t written = 0;
    for (const auto& line : waiting_) {
        if (std::fputs(line.c_str(), out) < 0 || std::fputc('\n', out) == EOF) break;
        ++written;
    }
    // Lines the stream took count as sent; the rest wait for the next flush.
    std::fflush(out);
    std::fclose(out);
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(written));
}

}  // namespace engine
