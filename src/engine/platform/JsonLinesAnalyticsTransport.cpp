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
#include "engine/storage/AtomicFile.h"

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

bool WriteAll(int fd, std::string_view text) {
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

JsonLinesAnalyticsTransport::JsonLinesAnalyticsTransport(std::filesystem::path file, const Clock& clock,
                                                         uint64_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes), clock_(clock) {}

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
    if (off_) return;
    if (waiting_.size() >= kMaxWaiting) waiting_.pop_front();
    waiting_.push_back(FormatLine(name, params, IsoUtc(clock_.UtcNow())));
}

void JsonLinesAnalyticsTransport::Flush() {
    if (off_) waiting_.clear();
    if (waiting_.empty()) return;
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
    // A link to /dev/null is how a player opts out; a FIFO or a folder is theirs as well. None
    // of them is a place to append to, and none is a reason not to play.
    if (std::string kind = AtomicFile::NotAFile(file_); !kind.empty()) {
        TurnOff(kind);
        return;
    }
    const int fd = Open();
    if (fd < 0) return;
    size_t written = 0;
    for (const auto& line : waiting_) {
        if (!WriteAll(fd, line + '\n')) break;
        ++written;
    }
    ::close(fd);
    // Lines the file took count as sent; the rest wait for the next flush. A line cut short by
    // a full disk is ended by the next flush before it writes (see Open).
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(written));
}

int JsonLinesAnalyticsTransport::Open() {
    // O_NONBLOCK: should a FIFO take the file's place after the check, the open returns at once
    // instead of waiting for a reader. Read as well as write, to look at the last byte.
    const int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        Refused(std::string("could not be opened (") + std::strerror(errno) + ")");
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        TurnOff("is not a regular file");
        return -1;
    }
    if ((st.st_mode & 0222) == 0) {
        ::close(fd);
        Refused("is read-only");
        return -1;
    }
    if (static_cast<uint64_t>(st.st_size) >= maxBytes_) return Rotate(fd);
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
        if (!WriteAll(fd, "\n")) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

int JsonLinesAnalyticsTransport::Rotate(int fd) {
    ::close(fd);
    // One older file is kept, so a player reading it always has the last stretch of play.
    std::filesystem::path old = file_;
    old += ".1";
    if (::rename(file_.c_str(), old.c_str()) != 0) {
        Refused(std::string("could not be rotated to ") + old.string() + " (" + std::strerror(errno) + ")");
        return -1;
    }
    const int fresh =
        ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fresh < 0) Refused(std::string("could not be opened (") + std::strerror(errno) + ")");
    return fresh;
}

void JsonLinesAnalyticsTransport::Refused(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    Log::Info("analytics: " + file_.string() + " " + why + "; the reports stay in memory");
}

void JsonLinesAnalyticsTransport::TurnOff(const std::string& why) {
    off_ = true;
    waiting_.clear();
    Log::Info("analytics: " + file_.string() + " " + why +
              "; left it as it is, and no analytics are kept this session");
}

}  // namespace engine
