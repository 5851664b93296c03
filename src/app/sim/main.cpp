// hexwest-sim: runs the whole game headless on the virtual clock, with a bot for a player,
// and reports every finished level (and, with --events, everything else) as JSON lines.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/ArgNumber.h"
#include "app/sim/BalanceReport.h"
#include "app/sim/Simulation.h"
#include "progression/Player.h"

namespace {
// Prints to the stream it is given because there are two callers: --help sends it to stdout and
// ends with 0, an unknown option sends it to stderr and ends with 2. The defaults and ranges in
// the text are written out by hand, so a change to the Options fields or to the checks in main has
// to be repeated here.
void Usage(std::FILE* to) {
    std::fputs(
        "usage: hexwest-sim [--seed N] [--levels N] [--seconds S] [--bot idle|greedy|planner]\n"
        "                   [--speed max|realtime] [--prefs FILE] [--events] [--content DIR] [--fps N]\n"
        "                   [--sdk-channel 0-3] [--size WxH] [--start-level N] [--until-won] [--stats]\n"
        "                   [--shop] [--level-watchdog S]\n"
        "       hexwest-sim --balance-report [--seeds N] [--seed-base N] [--jobs N] [--svg FILE]\n"
        "                   [--campaign-cap N] [--post-campaign-levels N]\n"
        "  --levels N    stop after N finished levels (default 1, or none with --seconds)\n"
        "  --bot B       the player: idle leaves the board alone, greedy merges and drops at once,\n"
        "                planner plays as a decent player would (default greedy)\n"
        "  --start-level N  begin with the campaign won up to level N: up to 15, the first level\n"
        "                is the campaign's Nth state at level N; past 15, every state is won and\n"
        "                the game hands one back at level N (the store is seeded with that)\n"
        "  --shop        buy each outfit of the store as soon as the coins reach it\n"
        "  --until-won   stop as soon as each of the fifteen states has been won (exit 1 if the\n"
        "                --levels cap comes first)\n"
        "  --balance-report  play every state at its own level for N seeds (default 20, the first\n"
        "                --seed-base, default 1) with each bot at 30 and 60 fps, over --jobs\n"
        "                processes (default: every core); the full campaign per seed with the\n"
        "                planner and the greedy bot (at most --campaign-cap levels, default 60);\n"
        "                and --post-campaign-levels levels (default 100; 0: none) per seed with\n"
        "                both from a store with every state won. Runs the watchdog stops are\n"
        "                counted and named. Prints tables, writes the win-rate picture to --svg\n"
        "                (default docs/balance.svg under the content's parent folder)\n"
        "  --seconds S   stop after S seconds of the game's real-time clock\n"
        "  --prefs FILE  the key-value store file (default: a fresh store in memory)\n"
        "  --content DIR the designers' data (default: $HEXWEST_CONTENT, else the repository's content/)\n"
        "  --fps N       frames per second of the virtual clock (default 30)\n"
        "  --size WxH    the screen in pixels (default 1080x1920); the desktop window's 540x960\n"
        "                with --fps 60 replays what the desktop game's bot does\n"
        "  --sdk-channel the phone services' channel the stand-in reports: 1 MI (default), 2 OPPO,\n"
        "                3 VIVO; 0 plays a machine without them (no rewarded retry after a loss)\n"
        "  --level-watchdog S  end the run with status 3 once a level has gone S seconds of the\n"
        "                game's clock without ending (default 900), after a last line\n"
        "                {\"watchdog\": {\"level\": N, \"state\": ...}} naming the level it stopped\n"
        "  --stats       a last line: frame times (median, p95, p99, max), each phase's share of\n"
        "                them (physics, updates, routines, tweens, ...) and allocations per frame\n",
        to);
}

// The repository's content/ for build/<preset>/src/app/hexwest-sim, or an installed
// copy for <prefix>/bin/hexwest-sim: the nearest folder up from the program that holds
// content/tuning.json or share/hexwest/content/tuning.json.
std::filesystem::path DefaultContent(const char* argv0) {
    // A variable that is set but empty counts as unset, and the search below runs. A value that is
    // set wins over any folder near the program and is returned as it stands.
    if (const char* env = std::getenv("HEXWEST_CONTENT"); env && *env) return env;
    std::error_code ec;
    // The link names the real executable however it was started, so a launch through PATH or a
    // symlink still finds its own tree. Where /proc does not exist, ec is set and argv[0], taken
    // relative to the working directory, stands in for it.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    const std::filesystem::path start = exe.parent_path().lexically_normal();
    // For /r/build/p/src/app/hexwest-sim the search tries /r/build/p/src/app, then src, p and
    // build, and ends at /r with /r/content. The empty test covers a start path that could not be
    // worked out.
    for (std::filesystem::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        // The overload with ec does not throw: a folder that cannot be read counts as holding
        // nothing and the climb goes on. In one folder, content/ is preferred to
        // share/hexwest/content.
        if (std::filesystem::exists(dir / "content" / "tuning.json", ec)) return dir / "content";
        const std::filesystem::path installed = dir / "share" / "hexwest" / "content";
        if (std::filesystem::exists(installed / "tuning.json", ec)) return installed;
        // The parent of the root is the root itself, so without this test the loop would never
        // end.
        if (dir == dir.parent_path()) break;
    }
    // Nothing was found: answer the place a build tree would have it, four folders above the
    // program's own. From /r/build/p/src/app that is /r/content.
    return (start / ".." / ".." / ".." / ".." / "content").lexically_normal();
}

// Enough for any soak run, and far from the ints these become.
constexpr long long kMaxLevels = 1000000;
// The level numbers a player's record holds.
constexpr int kMaxStartLevel = game::Player::kMaxMission;
// A year of the game's clock.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
}  // namespace

// Reads the arguments in one pass, then runs either the balance report or a single simulation. A
// repeated option overwrites its earlier value. Every bad argument ends the program with status 2:
// the `return fprintf(...), 2` form prints the message and yields the 2 after the comma.
int main(int argc, char** argv) {
    sim::Simulation::Options options;
    options.contentDirectory = DefaultContent(argv[0]);
    // Kept apart from the values because the default number of levels depends on which of the two
    // options appeared, and that is known only after the whole loop.
    bool levelsGiven = false, secondsGiven = false;
    bool report = false;
    sim::BalanceReport::Options reportOptions;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. It must be called exactly once per option that has a value. Whatever follows is
        // taken, even text starting with dashes: "--prefs --stats" names a file "--stats".
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "hexwest-sim: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        // Wide enough to check the range before narrowing: each cast to int below comes after a
        // check whose bounds fit an int.
        long long n = 0;
        if (a == "--seed") {
            if (!app::ParseSeed(value("a number"), options.seed))
                return std::fprintf(stderr, "hexwest-sim: --seed is a whole number from 0 to 2^64-1\n"), 2;
        } else if (a == "--levels") {
            if (!app::ParseInteger(value("a number"), 1, kMaxLevels, n))
                return std::fprintf(stderr, "hexwest-sim: --levels is 1 to %lld\n", kMaxLevels), 2;
            options.levels = static_cast<int>(n);
            levelsGiven = true;
        } else if (a == "--seconds") {
            // The separate test turns down 0, which in Options would mean no limit rather than a
            // run of no length.
            if (!app::ParseSeconds(value("a number"), 0, kMaxSeconds, options.seconds) ||
                options.seconds <= 0)
                return std::fprintf(stderr, "hexwest-sim: --seconds is more than 0 and at most %.0f\n",
                                    kMaxSeconds),
                       2;
            secondsGiven = true;
        } else if (a == "--level-watchdog") {
            if (!app::ParseSeconds(value("a number"), 1, kMaxSeconds, options.levelWatchdog))
                return std::fprintf(stderr, "hexwest-sim: --level-watchdog is 1 to %.0f\n", kMaxSeconds), 2;
        } else if (a == "--fps") {
            if (!app::ParseInteger(value("a number"), 1, 1000, n))
                return std::fprintf(stderr, "hexwest-sim: --fps is 1 to 1000\n"), 2;
            options.fps = static_cast<int>(n);
        } else if (a == "--size") {
            const std::string v = value("WxH");
            const auto x = v.find('x');
            long long w = 0, h = 0;
            // The test for a missing x comes first, so neither substr runs without a position.
            // "1080x1920" splits into "1080" and "1920", and each part is checked by itself.
            if (x == std::string::npos || !app::ParseInteger(v.substr(0, x).c_str(), 64, 8192, w) ||
                !app::ParseInteger(v.substr(x + 1).c_str(), 64, 8192, h))
                return std::fprintf(stderr, "hexwest-sim: --size is WxH, each 64 to 8192\n"), 2;
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (a == "--sdk-channel") {
            if (!app::ParseInteger(value("a number"), 0, 3, n))
                return std::fprintf(stderr, "hexwest-sim: --sdk-channel is 0 to 3\n"), 2;
            options.sdkChannel = static_cast<int>(n);
        } else if (a == "--start-level") {
            // Starts at 1 because 0 in Options means a new player, which is what leaving the
            // option out gives.
            if (!app::ParseInteger(value("a number"), 1, kMaxStartLevel, n))
                return std::fprintf(stderr, "hexwest-sim: --start-level is 1 to %d\n", kMaxStartLevel), 2;
            options.startLevel = static_cast<int>(n);
        } else if (a == "--balance-report") {
            // Only noted here and acted on after the loop, so the report's own options may come
            // before or after it. Without it they are still checked, but have no effect.
            report = true;
        } else if (a == "--seeds") {
            if (!app::ParseInteger(value("a number"), 1, 1000, n))
                return std::fprintf(stderr, "hexwest-sim: bad --seeds\n"), 2;
            reportOptions.seeds = static_cast<int>(n);
        } else if (a == "--jobs") {
            if (!app::ParseInteger(value("a number"), 1, 512, n))
                return std::fprintf(stderr, "hexwest-sim: bad --jobs\n"), 2;
            reportOptions.jobs = static_cast<int>(n);
        } else if (a == "--seed-base") {
            if (!app::ParseSeed(value("a number"), reportOptions.seedBase))
                return std::fprintf(stderr, "hexwest-sim: --seed-base is a whole number from 0 to 2^64-1\n"),
                       2;
        } else if (a == "--post-campaign-levels") {
            if (!app::ParseInteger(value("a number"), 0, 100000, n))
                return std::fprintf(stderr, "hexwest-sim: --post-campaign-levels is 0 to 100000\n"), 2;
            reportOptions.postCampaignLevels = static_cast<int>(n);
        } else if (a == "--campaign-cap") {
            // At least 15, since each of the fifteen states has to be won once and a level plays
            // one state: a lower cap could never see a campaign through.
            if (!app::ParseInteger(value("a number"), 15, 10000, n))
                return std::fprintf(stderr, "hexwest-sim: --campaign-cap is 15 or more\n"), 2;
            reportOptions.campaignCap = static_cast<int>(n);
        } else if (a == "--svg") {
            reportOptions.svg = value("a file");
        } else if (a == "--shop") {
            options.shop = true;
        } else if (a == "--until-won") {
            options.untilWon = true;
        } else if (a == "--bot") {
            options.bot = value("a name");
        } else if (a == "--speed") {
            const std::string speed = value("max or realtime");
            if (speed != "max" && speed != "realtime")
                return std::fprintf(stderr, "hexwest-sim: --speed is max or realtime\n"), 2;
            // Assigned both ways, so a later "--speed max" undoes an earlier "--speed realtime".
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
            // Ends at once: arguments after it are not looked at, while a bad one before it has
            // already ended the program with 2.
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "hexwest-sim: unknown option %s\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    // Of the simulation's options only the content folder carries over to the report; the seeds
    // come from --seed-base and --seeds, not from --seed.
    if (report) {
        std::error_code ec;
        reportOptions.program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) reportOptions.program = std::filesystem::absolute(argv[0]);
        // Made absolute so that it names the same folder whatever the working directory is later,
        // and so that the default picture path below has a parent folder to build on.
        reportOptions.contentDirectory = std::filesystem::absolute(options.contentDirectory, ec);
        // Folding ".." away first makes parent_path give the real parent: /r/a/../content becomes
        // /r/content, and the picture goes to /r/docs/balance.svg.
        if (reportOptions.svg.empty())
            reportOptions.svg =
                reportOptions.contentDirectory.lexically_normal().parent_path() / "docs" / "balance.svg";
        return sim::BalanceReport::Run(reportOptions);
    }
    // With --seconds alone levels stays 0, no limit, and the clock ends the run; with neither
    // option this keeps the run from being endless.
    if (!levelsGiven && !secondsGiven) options.levels = 1;
    // Static because stdout goes on using the buffer after main returns, when the C library
    // flushes and closes it. setvbuf has to come before the first output to the stream. Lines
    // leave in blocks of up to 65536 bytes, so a reader of a pipe sees them late.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof(buffer));
    sim::Simulation simulation(options, stdout);
    const int status = simulation.Run();
    // Pushes out what is still in the buffer before the simulation is destroyed on return.
    std::fflush(stdout);
    return status;
}
