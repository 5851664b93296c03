#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sim {

// The balance report: every state of the campaign played at its own level number for a
// number of seeds, with each bot at 30 and at 60 frames a second; the whole campaign once per
// seed with the planner and the greedy bot; and, from a store with every state won, a run of
// levels after the campaign per seed with the same two bots. Each run is a child simulator,
// so that they spread over the cores. Runs the watchdog stopped are counted and named, not
// dropped. Figures go to standard output as JSON lines, the same as readable tables to
// standard error, and the win rates of the campaign and after it to an SVG picture.
class BalanceReport {
public:
    struct Options {
        std::filesystem::path program;
        std::filesystem::path contentDirectory;
        std::filesystem::path svg;
        int seeds = 20;
        // The first seed of the block played: seeds seedBase to seedBase + seeds − 1.
        uint64_t seedBase = 1;
        // 0: every core.
        int jobs = 0;
        // Levels a campaign run may play before it counts as not finished.
        int campaignCap = 60;
        // Levels played after the campaign per seed and bot, from level 16; 0: none.
        int postCampaignLevels = 100;
    };

    // 0 when every run could be played and none met the watchdog, 3 when some met it, 2 when
    // some run could not be played at all.
    static int Run(const Options& options);
};

}  // namespace sim
