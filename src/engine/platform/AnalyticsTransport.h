#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Event parameters in the order they were added; the receiving service keeps that order.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

// Where analytics events go. Reports may be held back until Flush, which sends everything
// reported so far.
class AnalyticsTransport {
public:
    virtual ~AnalyticsTransport() = default;
    virtual void ReportEvent(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void Flush() = 0;
};

// Tests and the simulator: keeps every report, and counts the flushes so a test can tell
// a report that was sent from one still waiting.
class RecordingAnalyticsTransport final : public AnalyticsTransport {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
        // Flushes that had happened when the event was reported.
        int flushesBefore = 0;
        bool operator==(const Event&) const = default;
    };
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override {
        events_.push_back({name, params, flushes_});
    }
    void Flush() override { ++flushes_; }

    const std::vector<Event>& events() const { return events_; }
    int flushes() const { return flushes_; }

private:
    std::vector<Event> events_;
    int flushes_ = 0;
};

}  // namespace engine
