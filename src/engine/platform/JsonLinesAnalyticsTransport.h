#pragma once

#include <deque>
#include <filesystem>
#include <string>

#include "engine/platform/AnalyticsTransport.h"

namespace engine {

class Clock;

// Keeps the game's analytics on this machine: one JSON object per event, one event per
// line, appended to a file the player can read (next to the save). Nothing is ever sent
// anywhere else.
//   {"event":"level_start","params":{"level_number":"3"},"at":"2024-05-01T09:30:00Z"}
// Reports wait in memory until Flush; a flush the disk refuses keeps them for the next one.
class JsonLinesAnalyticsTransport final : public AnalyticsTransport {
public:
    // The clock stamps each report (UTC); it must outlive the transport.
    JsonLinesAnalyticsTransport(std::filesystem::path file, const Clock& clock);
    // Writes whatever is still waiting.
    ~JsonLinesAnalyticsTransport() override;
    JsonLinesAnalyticsTransport(const JsonLinesAnalyticsTransport&) = delete;
    JsonLinesAnalyticsTransport& operator=(const JsonLinesAnalyticsTransport&) = delete;

    void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
    void Flush() override;

    const std::filesystem::path& path() const { return file_; }
    size_t waiting() const { return waiting_.size(); }

    // The line for one event, without the line break.
    static std::string FormatLine(const std::string& name, const AnalyticsParams& params,
                                  const std::string& utcTime);

private:
    // Says once per session that the file cannot be appended to.
    void Refused(const std::string& why);

    std::filesystem::path file_;
    bool warned_ = false;
    const Clock& clock_;
    std::deque<std::string> waiting_;
};

}  // namespace engine
