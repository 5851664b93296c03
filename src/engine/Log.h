#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game writes only a handful of plain lines; where they go is the host's choice
// (stderr for the desktop, a capture buffer in tests, a JSON stream in the simulator).
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Info(std::string_view line);
    // Replaces the sink; an empty sink restores the default (stderr).
    static void SetSink(Sink sink);
};

// Collects log lines for the lifetime of the object, then restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace engine
