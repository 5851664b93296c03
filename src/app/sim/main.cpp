// hexwest-sim: runs the whole game headless on the virtual clock, with a bot for a player,
// and reports every finished level (and, with --events, everything else) as JSON lines.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/sim/Simulation.h"

namespace {
void Usage(std::FILE* to) {
    std::fputs(
        "usage: hexwest-sim [--seed N] [--levels N] [--seconds S] [--bot idle|greedy]\n"
        "                   [--speed max|realtime] [--prefs FILE] [--events] [--content DIR] [--fps N]\n"
        "                   [--sdk-channel 0-3] [--size WxH] [--stats]\n"
        "  --levels N    stop after N finished levels (default 1, or none with --seconds)\n"
        "  --seconds S   stop after S seconds of the game's real-time clock\n"
        "  --prefs FILE  the key-value store file (default: a fresh store in memory)\n"
        "  --content DIR the designers' data (default: $HEXWEST_CONTENT, else the repository's content/)\n"
        "  --fps N       frames per second of the virtual clock (default 30)\n"
        "  --size WxH    the screen in pixels (default 1080x1920); the desktop window's 540x960\n"
        "                with --fps 60 replays what the desktop game's bot does\n"
        "  --sdk-channel the phone services' channel the stand-in reports: 1 MI (default), 2 OPPO,\n"
        "                3 VIVO; 0 plays a machine without them (no rewarded retry after a loss)\n"
        "  --stats       a last line: frame times (median, p95, p99, max), each phase's share of\n"
        "                them (physics, updates, routines, tweens, ...) and allocations per frame\n",
        to);
}

// The repository's content/ for build/<preset>/src/app/hexwest-sim, or an installed
// copy for <prefix>/bin/hexwest-sim: the nearest folder up from the program that holds
// content/tuning.json or share/hexwest/content/tuning.json.
std::filesystem::path DefaultContent(const char* argv0) {
    if (const char* env = std::getenv("HEXWEST_CONTENT"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    const std::filesystem::path start = exe.parent_path().lexically_normal();
    for (std::filesystem::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "content" / "tuning.json", ec)) return dir / "content";
        const std::filesystem::path installed = dir / "share" / "hexwest" / "content";
        if (std::filesystem::exists(installed / "tuning.json", ec)) return installed;
        if (dir == dir.parent_path()) break;
    }
    return (start / ".." / ".." / ".." / ".." / "content").lexically_normal();
}

bool ParseCount(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}
}  // namespace

int main(int argc, char** argv) {
    sim::Simulation::Options options;
    options.contentDirectory = DefaultContent(argv[0]);
    bool levelsGiven = false, secondsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "hexwest-sim: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--seed") {
            if (!ParseCount(value("a number"), n) || n < 0)
                return std::fprintf(stderr, "hexwest-sim: bad --seed\n"), 2;
            options.seed = static_cast<uint64_t>(n);
        } else if (a == "--levels") {
            if (!ParseCount(value("a number"), n) || n < 1)
                return std::fprintf(stderr, "hexwest-sim: bad --levels\n"), 2;
            options.levels = static_cast<int>(n);
            levelsGiven = true;
        } else if (a == "--seconds") {
            char* end = nullptr;
            const char* text = value("a number");
            options.seconds = std::strtod(text, &end);
            if (!end || *end || options.seconds <= 0)
                return std::fprintf(stderr, "hexwest-sim: bad --seconds\n"), 2;
            secondsGiven = true;
        } else if (a == "--fps") {
            if (!ParseCount(value("a number"), n) || n < 1 || n > 1000)
                return std::fprintf(stderr, "hexwest-sim: bad --fps\n"), 2;
            options.fps = static_cast<int>(n);
        } else if (a == "--size") {
            const std::string v = value("WxH");
            int w = 0, h = 0;
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
                return std::fprintf(stderr, "hexwest-sim: --size is WxH\n"), 2;
            options.width = w;
            options.height = h;
        } else if (a == "--sdk-channel") {
            if (!ParseCount(value("a number"), n) || n > 3)
                return std::fprintf(stderr, "hexwest-sim: --sdk-channel is 0 to 3\n"), 2;
            options.sdkChannel = static_cast<int>(n);
        } else if (a == "--bot") {
            options.bot = value("a name");
        } else if (a == "--speed") {
            const std::string speed = value("max or realtime");
            if (speed != "max" && speed != "realtime")
                return std::fprintf(stderr, "hexwest-sim: --speed is max or realtime\n"), 2;
            options.realtime = speed == "realtime";
        } else if (a == "--prefs") {
            options.prefs = value("a file");
        } else if (a == "--content") {
            options.contentDirectory = value("a directory");
        } else if (a == "--events") {
            options.events = true;
        } else if (a == "--stats") {
            options.stats = true;
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "hexwest-sim: unknown option %s\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (!levelsGiven && !secondsGiven) options.levels = 1;
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof(buffer));
    sim::Simulation simulation(options, stdout);
    const int status = simulation.Run();
    std::fflush(stdout);
    return status;
}
