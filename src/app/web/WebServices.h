#pragma once

#include <string>
#include <vector>

#include "engine/platform/AnalyticsTransport.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Vibrator.h"

namespace web {

// The privacy page and the store link open in a new tab (window.open, without a handle
// back to the game); the game's own page never navigates away.
class WebUrlOpener final : public engine::UrlOpener {
public:
    bool Open(const std::string& url) override;
    // Only web addresses leave the game: http(s) and the store's market: link, nothing that
    // could run script in the page (javascript:, data:) and nothing with control characters.
    static bool Allowed(const std::string& url);
};

// navigator.vibrate where the browser has it (Android's Chrome); elsewhere nothing happens.
class WebVibrator final : public engine::Vibrator {
public:
    void Vibrate(int64_t milliseconds) override;
    void Vibrate() override;
    // The web's vibrate has no repeat: a pattern plays once.
    void Vibrate(const std::vector<int64_t>& pattern, int repeat) override;
    void Cancel() override;
};

// Analytics stay on the player's machine: each event is a line in the browser's console.
class ConsoleAnalyticsTransport final : public engine::AnalyticsTransport {
public:
    void ReportEvent(const std::string& name, const engine::AnalyticsParams& params) override;
    void Flush() override {}
};

}  // namespace web
