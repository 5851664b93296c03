#pragma once

#include <cstdint>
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
// Something that is not a file at the path (a link to /dev/null, a FIFO, a folder) turns the
// analytics off for the session. The file is rotated at `maxBytes`, one older copy kept as
// "<file>.1".
class JsonLinesAnalyticsTransport final : public AnalyticsTransport {
public:
    // The clock stamps each report (UTC); it must outlive the transport.
    static constexpr uint64_t kMaxBytes = uint64_t{1} << 20;
    JsonLinesAnalyticsTransport(std::filesystem::path file, const Clock& clock,
                                uint64_t maxBytes = kMaxBytes);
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
    // The file ready to append to, after a line break when its last line is cut short; -1
    // when it cannot be used now.
    int Open();
    // Moves a full file aside as "<file>.1" and opens a new one in its place.
    int Rotate(int fd);
    // Says once per session that the file cannot be appended to.
    void Refused(const std::string& why);
    void TurnOff(const std::string& why);

    std::filesystem::path file_;
    uint64_t maxBytes_;
    bool warned_ = false;
    bool off_ = false;
    const Clock& clock_;
    std::deque<std::string> waiting_;
};

}  // namespace engine
