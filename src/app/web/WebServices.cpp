/*
 * Backs three engine interfaces with browser calls. Each method packs its arguments into one C
 * string, which an EM_JS function decodes inside the page. No state is kept between calls.
 */
#include "app/web/WebServices.h"

#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>

// JavaScript inside: clang-format would break it.
// clang-format off
EM_JS(int, hw_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        // With noopener, window.open returns null even on success, so 1 means only that nothing
        // was thrown.
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, hw_vibrate, (const char* pattern), {
    try {
        if (navigator.vibrate) navigator.vibrate(JSON.parse(UTF8ToString(pattern)));
    } catch (e) {
    }
});
EM_JS(void, hw_console_event, (const char* line), { console.info("hexwest analytics " + UTF8ToString(line)); });
// clang-format on

namespace web {

bool WebUrlOpener::Allowed(const std::string& url) {
    // Unsigned, so UTF-8 bytes from 0x80 up don't turn negative and count as control characters.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return false;
    for (const char* scheme : {"https://", "http://", "market://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

bool WebUrlOpener::Open(const std::string& url) {
    return Allowed(url) && hw_open_url(url.c_str());
}

void WebVibrator::Vibrate(int64_t milliseconds) {
    // Negative durations become 0, which also ends a vibration in progress.
    hw_vibrate(std::to_string(std::max<int64_t>(milliseconds, 0)).c_str());
}

void WebVibrator::Vibrate() {
    // Android's own default when no duration is given is a short buzz.
    Vibrate(int64_t{50});
}

void WebVibrator::Vibrate(const std::vector<int64_t>& pattern, int) {
    hw_vibrate(nlohmann::json(pattern).dump().c_str());
}

void WebVibrator::Cancel() {
    hw_vibrate("0");
}

void ConsoleAnalyticsTransport::ReportEvent(const std::string& name, const engine::AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["event"] = name;
    // Set up front so an event without parameters prints {}.
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) line["params"][key] = value;
    hw_console_event(line.dump().c_str());
}

}  // namespace web
