#include "engine/platform/JsonLinesAnalyticsTransport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Log.h"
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

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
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
    // O_NONBLOCK: a FIFO at the path must not stall the game waiting for a reader. Only a
    // regular file that may be written is appended to; anything else is left as it is.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        Refused(std::string("could not be opened (") + std::strerror(errno) + ")");
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Refused("is not a regular file");
        return;
    }
    if ((st.st_mode & 0222) == 0) {
        ::close(fd);
        Refused("is read-only");
        return;
    }
    size_t written = 0;
    for (const auto& line : waiting_) {
        const std::string text = line + '\n';
        if (!WriteAll(fd, text)) break;
        ++written;
    }
    ::close(fd);
    // Lines the file took count as sent; the rest wait for the next flush.
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(written));
}

void JsonLinesAnalyticsTransport::Refused(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    Log::Info("analytics: " + file_.string() + " " + why + "; the reports stay in memory");
}

}  // namespace engine
