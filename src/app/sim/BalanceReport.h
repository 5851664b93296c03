#pragma once

#include <filesystem>
#include <string>

namespace sim {

// The balance report: every state of the campaign played at its own level number for a
// number of seeds, with each bot at 30 and at 60 frames a second, and the whole campaign
// once per seed with the planner, each run a child simulator so that they spread over the
// cores. Figures go to standard output as JSON lines, the same as a readable table to
// standard error, and the win rate by level of each bot to an SVG picture.
class BalanceReport {
public:
    struct Options {
        std::filesystem::path program;
        std::filesystem::path contentDirectory;
        std::filesystem::path svg;
        int seeds = 20;
        // 0: every core.
        int jobs = 0;
        // Levels a campaign run may play before it counts as not finished.
        int campaignCap = 45;
    };

    // 0 when every run could be played, 2 otherwise.
    static int Run(const Options& options);
};

}  // namespace sim
