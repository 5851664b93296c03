#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sim {

// The balance report's picture: on the left the win rate of each bot on every state of the
// campaign at its own level, on the right the win rate of each bot over every block of ten
// levels played after the campaign.
class BalanceChart {
public:
    struct Curve {
        std::string bot;
        std::vector<double> rates;  // percent, one per point of its panel
    };
    struct Panel {
        std::string title;
        std::string axis;
        std::vector<std::string> labels;     // under each point
        std::vector<std::string> sublabels;  // a second line, may be empty
        std::vector<Curve> curves;
    };

    static void Write(const std::filesystem::path& path, const std::string& title,
                      const std::vector<Panel>& panels);
};

}  // namespace sim
