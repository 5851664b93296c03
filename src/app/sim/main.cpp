// hexwest-sim: runs the game headless on the virtual clock and reports what happened.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/World.h"

namespace {
void Usage() {
    std::puts("usage: hexwest-sim [--seed N] [--seconds S]");
}
}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    double seconds = 10;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::strtod(argv[++i], nullptr);
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "hexwest-sim: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }
    engine::World world(seed);
    world.Advance(seconds);
    std::printf("{\"seed\": %llu, \"frames\": %ld, \"game_seconds\": %.3f}\n",
                static_cast<unsigned long long>(seed), world.time().frameCount(), world.time().time());
    return 0;
}
