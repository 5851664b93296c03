// hexwest: the game in a desktop window. Also takes screenshots and measures frames on the
// virtual clock (for tests under Xvfb), and checks screenshots.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ArgNumber.h"
#include "app/desktop/ContentPath.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/PictureCheck.h"
#include "engine/platform/UrlOpener.h"

namespace {
// The caller picks the stream: standard output when help was asked for, standard error after an
// unknown option.
void Usage(std::FILE* to) {
    std::fputs(
        "usage: hexwest [--seed N] [--content DIR] [--prefs FILE] [--size WxH] [--bot greedy|planner]\n"
        "               [--sdk-channel 0-3] [--privacy-url URL]\n"
        "       hexwest --screenshot FILE --at SECONDS [--script FILE] [...]\n"
        "       hexwest --bench-frames N [--script FILE] [...]\n"
        "       hexwest --check FILE [--region X0 Y0 X1 Y1] [--expect R G B [TOL]]\n"
        "                            [--contrast R G B MIN [TOL]]...\n"
        "  --screenshot FILE  run on the virtual clock (60 frames a second) and write the frame\n"
        "                     at --at SECONDS as a PNG\n"
        "  --script FILE      scripted finger: lines \"<seconds> down|move|up <x> <y>\", x and y\n"
        "                     fractions of the window from its top-left corner\n"
        "  --bench-frames N   into a level, then N frames with 200 units: CPU time per frame\n"
        "                     (simulation and draw lists, not the GPU) and draw calls\n"
        "  --bot NAME         let a simulator player (greedy or planner) play, menus included (pointer events only)\n"
        "  --sdk-channel N    the phone services' stand-in: 1 MI, 2 OPPO, 3 VIVO show its adverts as\n"
        "                     cards (a lost level is retried by watching one); 0, the default, plays\n"
        "                     a machine without them\n"
        "  --privacy-url URL  the privacy policy page the menu's Privacy button opens\n"
        "  --startup-time     print the time from launch to the first drawn frame, then quit\n",
        to);
}
// A day of the virtual clock, and a benchmark of about three hours of frames: beyond either
// a run is a typo, not a measurement.
constexpr double kMaxAt = 86400;
// At 60 frames a second this is 10000 seconds. It also fits an int, which the cast of the parsed
// value relies on.
constexpr long long kMaxBenchFrames = 600000;
}  // namespace

// Reads the options in order, then runs the app and returns its result. A bad option ends the
// program with 2 before the app is built, and when an option is repeated the last value stands.
int main(int argc, char** argv) {
    desktop::DesktopApp::Options options;
    // Taken before any other work, so a startup measurement includes finding the content and
    // reading the options.
    options.launched = std::chrono::steady_clock::now();
    // Set before the loop so that --content, when given, replaces it.
    options.content = desktop::FindContent(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next word as the option's value, whatever it looks like, and moves i onto it
        // so the loop does not read it again as an option. It ends the program itself when no word
        // is left, so callers need no check.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "hexwest: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        // A wide landing place for the integer options. Their ranges are checked before the value
        // is narrowed to int.
        long long n = 0;
        // Everything after this word belongs to the checker, starting with the file name, so
        // options of the game must not follow it. No app is created on this path.
        if (a == "--check") {
            return desktop::RunPictureCheck(std::vector<std::string>(argv + i + 1, argv + argc));
        } else if (a == "--seed") {
            const std::string v = value();
            // The comma operator here and in the branches below prints the message and then
            // returns 2, rather than the character count from fprintf.
            if (!app::ParseSeed(v.c_str(), options.seed))
                return std::fprintf(stderr, "hexwest: --seed is a whole number from 0 to 2^64-1\n"), 2;
            // Recorded separately because 0 is a valid seed and so cannot stand for "none given".
            options.seedGiven = true;
        } else if (a == "--content") {
            options.content = value();
        } else if (a == "--prefs") {
            options.prefs = value();
        } else if (a == "--size") {
            const std::string v = value();
            // Splits at the first x: "1280x720" gives "1280" and "720". Without an x the test
            // below stops before either part is parsed.
            const auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !app::ParseInteger(v.substr(0, x).c_str(), 64, 8192, w) ||
                !app::ParseInteger(v.substr(x + 1).c_str(), 64, 8192, h))
                return std::fprintf(stderr, "hexwest: --size is WxH, each 64 to 8192\n"), 2;
            // Both values lie within 64 to 8192 by now, so the casts lose nothing.
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (a == "--screenshot") {
            options.screenshot = value();
        } else if (a == "--at") {
            const std::string v = value();
            // Zero is accepted and asks for the very start. The upper limit is one day, 24 * 3600
            // = 86400 seconds.
            if (!app::ParseSeconds(v.c_str(), 0, kMaxAt, options.at))
                return std::fprintf(stderr, "hexwest: --at is 0 to %.0f seconds\n", kMaxAt), 2;
        } else if (a == "--script") {
            options.script = value();
        } else if (a == "--bot") {
            // The name is stored as typed; this loop does not compare it with the names in the
            // usage text.
            options.bot = value();
        } else if (a == "--privacy-url") {
            options.privacyAddress = value();
            // The opener would refuse it at the press of the button; better to say so now.
            if (!engine::DesktopUrlOpener::BuildArgv(options.privacyAddress))
                return std::fprintf(stderr, "hexwest: --privacy-url must be an http or https address\n"), 2;
        } else if (a == "--sdk-channel") {
            const std::string v = value();
            if (!app::ParseInteger(v.c_str(), 0, 3, n))
                return std::fprintf(stderr, "hexwest: --sdk-channel is 0 to 3\n"), 2;
            options.sdkChannel = static_cast<int>(n);
        } else if (a == "--bench-frames") {
            const std::string v = value();
            if (!app::ParseInteger(v.c_str(), 1, kMaxBenchFrames, n))
                return std::fprintf(stderr, "hexwest: --bench-frames is 1 to %lld\n", kMaxBenchFrames), 2;
            options.benchFrames = static_cast<int>(n);
        } else if (a == "--startup-time") {
            options.startupTime = true;
        } else if (a == "--help" || a == "-h") {
            // Leaves at once with success, so words after the help option are not examined.
            Usage(stdout);
            return 0;
        } else {
            // Names the offending word before the long usage text. A stray word without dashes
            // ends up here too.
            std::fprintf(stderr, "hexwest: unknown option %s\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    // Reached only when every word was accepted, so the app starts from options that passed the
    // range checks above.
    desktop::DesktopApp app(options);
    return app.Run();
}
