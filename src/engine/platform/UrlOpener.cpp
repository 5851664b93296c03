#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace engine {
namespace {

bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

// xdg-open may stay alive as long as the browser it started, so the game does not wait for
// it; a parked thread collects its exit status the moment it ends, leaving no zombie and
// never touching children that belong to anyone else.
void ReapWhenDone(pid_t pid) {
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Out of threads: the page is already opening, and the one exit status left over is
        // collected when the game ends.
    }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> DesktopUrlOpener::BuildArgv(std::string_view url) {
    if (url.empty() || url.front() == '-') return std::nullopt;
    // Web pages only: a file: or a custom scheme would have xdg-open run whatever program is
    // registered for it, on whatever the address names.
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return std::nullopt;
    if (url.size() == url.find("://") + 3) return std::nullopt;
    if (std::any_of(url.begin(), url.end(), IsControl)) return std::nullopt;
    return std::vector<std::string>{"xdg-open", std::string(url)};
}

bool DesktopUrlOpener::Open(const std::string& url) {
    auto argv = BuildArgv(url);
    if (!argv) return false;
    std::vector<char*> raw;
    for (auto& arg : *argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ) != 0) return false;
    ReapWhenDone(pid);
    return true;
}

}  // namespace engine
