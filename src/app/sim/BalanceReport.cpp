/*
 * Builds one command line per run, plays them as child processes on a pool of threads, then folds
 * the JSON lines they print into one cell per level, bot and frame rate, from which the tables and
 * the picture are made. Each worker writes only into the task whose index it claimed, and the
 * results are read after every worker has been joined, so the tasks need no lock. Tasks with level
 * 0 are whole campaigns; they skip the cells and are summed up separately at the end.
 */
#include "app/sim/BalanceReport.h"

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "core/Enums.h"
#include "progression/Country.h"

namespace sim {
namespace {
// The order here is the order of the table rows and of the legend. Each name also needs an entry
// in the colour map of WriteSvg, because at() throws for a name it does not hold.
const char* const kBots[] = {"planner", "greedy", "idle"};
// Run reads the cells back with the literal rates 30 and 60, so a rate added here would be played
// but not reported.
constexpr int kFrameRates[] = {30, 60};
// Besides bounding the level loops this sets the spacing of the chart, and Run indexes the state
// labels up to kStates - 1, so the campaign must list at least this many states.
constexpr int kStates = 15;

// One child run, with its input and its outcome side by side. The vector of tasks is complete
// before the workers start, so the references they hold stay valid.
struct Task {
    std::vector<std::string> args;
    int level = 0;  // 0: a campaign run
    std::string bot;
    int fps = 30;
    int seed = 0;
    // Results.
    std::vector<nlohmann::json> lines;
    // Stays -1 when the pipe could not be opened, and is set to -1 when the child did not exit
    // normally.
    int status = -1;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Blocks its thread until the child has ended. Only the child's standard output is read; its
// standard error is dropped so that the messages of parallel runs do not mix with the table.
void Play(Task& task, const BalanceReport::Options& o) {
    std::string command = Quote(o.program.string()) + " --content " + Quote(o.contentDirectory.string());
    for (const std::string& a : task.args) command += " " + Quote(a);
    command += " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return;
    std::string line;
    char buffer[4096];
    // fgets hands over at most 4095 characters at a time, so a longer line arrives in pieces and
    // is gathered until its newline shows up.
    while (std::fgets(buffer, sizeof(buffer), pipe)) {
        line += buffer;
        if (line.empty() || line.back() != '\n') continue;
        // With exceptions switched off, text that is not JSON gives a discarded value and is
        // skipped, as are objects without a result.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("result")) task.lines.push_back(std::move(j));
        line.clear();
    }
    // pclose waits for the child and returns a wait status, from which the exit code has to be
    // unpacked; a child ended by a signal has none.
    const int raw = pclose(pipe);
    task.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Takes a copy because it sorts. An even count averages the middle two, so 10, 1, 4, 3 gives 0.5 *
// (3 + 4) = 3.5; an empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The tally of one group of runs. Lengths are kept one by one because a median cannot be built
// from sums, peaks are the highest seen in any run, and enemySpawned is a sum that MeanEnemy
// divides by the runs.
struct Cell {
    int runs = 0, wins = 0;
    std::vector<double> lengths, lossLengths;
    int peakUnion = 0, peakEnemy = 0, peakTotal = 0;
    double enemySpawned = 0;
    // A cell without runs reports 0 instead of dividing by zero. With 13 wins in 20 runs this is
    // 65.
    double WinRate() const { return runs ? 100.0 * wins / runs : 0; }
    double MeanEnemy() const { return runs ? enemySpawned / runs : 0; }
};

std::string Fixed(double v, int digits = 1) {
    char b[64];
    std::snprintf(b, sizeof(b), "%.*f", digits, v);
    return b;
}

// Expects the rates of each bot in level order, index 0 being level 1, and draws one line with
// dots for each bot that has an entry.
void WriteSvg(const std::filesystem::path& path, const std::map<std::string, std::vector<double>>& rates,
              const std::vector<std::string>& labels, int seeds) {
    const int w = 720, h = 400, left = 60, right = 130, top = 40, bottom = 60;
    const double plotW = w - left - right, plotH = h - top - bottom;
    // The plot is 720 - 60 - 130 = 530 wide, so index 0 falls at 60, index 7 at 325 and index 14
    // at 590.
    auto x = [&](size_t i) { return left + plotW * static_cast<double>(i) / (kStates - 1); };
    // SVG measures y downwards, hence the inversion: with a plot 300 high, 100% lies at 40, 50% at
    // 190 and 0% at 340.
    auto y = [&](double rate) { return top + plotH * (1.0 - rate / 100.0); };
    std::ofstream out(path);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" "
           "fill=\"white\"/>\n";
    out << "<text x=\"" << left << "\" y=\"22\" font-size=\"15\">Win rate by level (" << seeds
        << " seeds x 30 and 60 fps)</text>\n";
    for (int r = 0; r <= 100; r += 25) {
        out << "<line x1=\"" << left << "\" x2=\"" << left + plotW << "\" y1=\"" << y(r) << "\" y2=\"" << y(r)
            << "\" stroke=\"#ddd\"/>\n<text x=\"" << left - 8 << "\" y=\"" << y(r) + 4
            << "\" text-anchor=\"end\">" << r << "%</text>\n";
    }
    for (size_t i = 0; i < labels.size(); ++i)
        out << "<text x=\"" << x(i) << "\" y=\"" << top + plotH + 18 << "\" text-anchor=\"middle\">" << i + 1
            << "</text>\n<text x=\"" << x(i) << "\" y=\"" << top + plotH + 34
            << "\" text-anchor=\"middle\" fill=\"#555\">" << labels[i] << "</text>\n";
    out << "<text x=\"" << left + plotW / 2 << "\" y=\"" << h - 6
        << "\" text-anchor=\"middle\">level / state</text>\n";
    const std::map<std::string, std::string> colours{
        {"planner", "#1f6fb5"}, {"greedy", "#e08a1e"}, {"idle", "#888"}};
    int legend = 0;
    for (const char* bot : kBots) {
        const auto it = rates.find(bot);
        if (it == rates.end()) continue;
        const std::string colour = colours.at(bot);
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2.5\" points=\"";
        for (size_t i = 0; i < it->second.size(); ++i) out << x(i) << "," << y(it->second[i]) << " ";
        out << "\"/>\n";
        for (size_t i = 0; i < it->second.size(); ++i)
            out << "<circle cx=\"" << x(i) << "\" cy=\"" << y(it->second[i]) << "\" r=\"3\" fill=\"" << colour
                << "\"/>\n";
        // The counter moves only for bots that are drawn, so a skipped bot leaves no gap: the
        // first entry sits at 50, the second at 70.
        const double ly = top + 10 + 20 * legend++;
        out << "<line x1=\"" << w - right + 15 << "\" x2=\"" << w - right + 40 << "\" y1=\"" << ly
            << "\" y2=\"" << ly << "\" stroke=\"" << colour << "\" stroke-width=\"2.5\"/>\n<text x=\""
            << w - right + 46 << "\" y=\"" << ly + 4 << "\">" << bot << "</text>\n";
    }
    out << "</svg>\n";
}
}  // namespace

// With the default 20 seeds this plays 15 * 3 * 2 * 20 = 1800 single levels and 20 campaigns.
int BalanceReport::Run(const Options& o) {
    std::vector<Task> tasks;
    for (int level = 1; level <= kStates; ++level)
        for (const char* bot : kBots)
            for (int fps : kFrameRates)
                for (int seed = 1; seed <= o.seeds; ++seed) {
                    Task t;
                    t.level = level;
                    t.bot = bot;
                    t.fps = fps;
                    t.seed = seed;
                    t.args = {
                        "--start-level", std::to_string(level), "--bot",    bot, "--fps", std::to_string(fps),
                        "--seed",        std::to_string(seed),  "--levels", "1"};
                    tasks.push_back(std::move(t));
                }
    for (int seed = 1; seed <= o.seeds; ++seed) {
        // The level stays 0, which both sorts the campaign to the front and tells the collecting
        // loop what it is.
        Task t;
        t.bot = "planner";
        t.seed = seed;
        t.args = {"--bot",      "planner",
                  "--seed",     std::to_string(seed),
                  "--levels",   std::to_string(o.campaignCap),
                  "--until-won"};
        tasks.push_back(std::move(t));
    }
    // The long campaign runs first, so they do not trail behind at the end.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const Task& a, const Task& b) { return a.level < b.level; });

    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is
    // started.
    int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            // The atomic increment gives each index to exactly one worker. A worker that finishes
            // early takes the next task, so long and short runs even out without a fixed split.
            for (size_t i = next++; i < tasks.size(); i = next++) Play(tasks[i], o);
        });
    for (std::thread& w : workers) w.join();

    bool complete = true;
    // [level][bot][fps]
    std::map<int, std::map<std::string, std::map<int, Cell>>> cells;
    std::vector<int> campaignLevels;
    int campaignsWon = 0;
    for (const Task& t : tasks) {
        if (t.level == 0) {
            // A campaign run prints one result per level, so the number of lines is the number of
            // levels played. Whether it was won is told by exit code 0.
            campaignLevels.push_back(static_cast<int>(t.lines.size()));
            if (t.status == 0) ++campaignsWon;
            continue;
        }
        // A run without a result stays out of the averages and turns the return value into 2.
        // Campaign runs do not affect it.
        if (t.lines.empty()) {
            complete = false;
            continue;
        }
        const nlohmann::json& j = t.lines.front();
        Cell& c = cells[t.level][t.bot][t.fps];
        ++c.runs;
        // Anything but "Win" counts as not won, and its length then goes into the loss lengths as
        // well.
        const bool win = j.value("result", "") == "Win";
        c.wins += win ? 1 : 0;
        const double length = j.value("game_seconds", 0.0);
        c.lengths.push_back(length);
        if (!win) c.lossLengths.push_back(length);
        const nlohmann::json& peak = j["peak_units"];
        c.peakUnion = std::max(c.peakUnion, peak.value("union", 0));
        c.peakEnemy = std::max(c.peakEnemy, peak.value("enemy", 0));
        c.peakTotal = std::max(c.peakTotal, peak.value("total", 0));
        c.enemySpawned += j["spawned"].value("enemy", 0);
    }

    // A fresh campaign is built just to name the states in their order, so labels[0] belongs to
    // level 1.
    const game::Country campaign;
    std::vector<std::string> labels;
    for (const game::State& s : campaign.States()) labels.emplace_back(game::ToString(s.StateType()));
    std::map<std::string, std::vector<double>> rates;
    std::fprintf(
        stderr,
        "| level | state | bot | win %% (30 / 60 fps) | length s: median (min-max) | median loss s | "
        "peak units union / enemy / both | enemy spawned (30 / 60 fps) |\n"
        "|---|---|---|---|---|---|---|---|\n");
    for (int level = 1; level <= kStates; ++level) {
        for (const char* bot : kBots) {
            Cell all;
            // Indexing creates an empty cell where no run gave a result, which then reports zeros.
            // Map nodes do not move, so this reference survives the lookup on the next line.
            const Cell& c30 = cells[level][bot][30];
            const Cell& c60 = cells[level][bot][60];
            for (const Cell* c : {&c30, &c60}) {
                all.runs += c->runs;
                all.wins += c->wins;
                // The lengths of both rates are pooled, so the median is that of all the runs and
                // not the mean of two medians.
                all.lengths.insert(all.lengths.end(), c->lengths.begin(), c->lengths.end());
                all.lossLengths.insert(all.lossLengths.end(), c->lossLengths.begin(), c->lossLengths.end());
                all.peakUnion = std::max(all.peakUnion, c->peakUnion);
                all.peakEnemy = std::max(all.peakEnemy, c->peakEnemy);
                all.peakTotal = std::max(all.peakTotal, c->peakTotal);
            }
            // Appended once per level in rising order, which is the order WriteSvg plots.
            rates[bot].push_back(all.WinRate());
            // min_element and max_element return the end of an empty list, which must not be
            // dereferenced.
            const auto [mn, mx] = all.lengths.empty()
                                      ? std::pair{0.0, 0.0}
                                      : std::pair{*std::min_element(all.lengths.begin(), all.lengths.end()),
                                                  *std::max_element(all.lengths.begin(), all.lengths.end())};
            const std::string state = labels[static_cast<size_t>(level - 1)];
            std::printf(
                "{\"report\": \"state\", \"level\": %d, \"state\": \"%s\", \"bot\": \"%s\", \"runs\": %d, "
                "\"win_rate\": %.1f, \"win_rate_30\": %.1f, \"win_rate_60\": %.1f, \"median_s\": %.1f, "
                "\"min_s\": %.1f, "
                "\"max_s\": %.1f, \"median_loss_s\": %.1f, \"peak_units\": {\"union\": %d, \"enemy\": %d, "
                "\"total\": %d}, "
                "\"enemy_spawned_30\": %.1f, \"enemy_spawned_60\": %.1f}\n",
                level, state.c_str(), bot, all.runs, all.WinRate(), c30.WinRate(), c60.WinRate(),
                Median(all.lengths), mn, mx, Median(all.lossLengths), all.peakUnion, all.peakEnemy,
                all.peakTotal, c30.MeanEnemy(), c60.MeanEnemy());
            // A bot without losses shows "-" here, while the JSON line gives 0.0 for the same
            // figure.
            std::fprintf(
                stderr, "| %d | %s | %s | %s (%s / %s) | %s (%s-%s) | %s | %d / %d / %d | %s / %s |\n", level,
                state.c_str(), bot, Fixed(all.WinRate(), 0).c_str(), Fixed(c30.WinRate(), 0).c_str(),
                Fixed(c60.WinRate(), 0).c_str(), Fixed(Median(all.lengths)).c_str(), Fixed(mn).c_str(),
                Fixed(mx).c_str(), all.lossLengths.empty() ? "-" : Fixed(Median(all.lossLengths)).c_str(),
                all.peakUnion, all.peakEnemy, all.peakTotal, Fixed(c30.MeanEnemy()).c_str(),
                Fixed(c60.MeanEnemy()).c_str());
        }
    }
    std::vector<double> played(campaignLevels.begin(), campaignLevels.end());
    const int most =
        campaignLevels.empty() ? 0 : *std::max_element(campaignLevels.begin(), campaignLevels.end());
    std::string list;
    // The separator goes in front of every number but the first, so 18, 45 and 20 become "18, 45,
    // 20", ready for the JSON array.
    for (int n : campaignLevels) list += (list.empty() ? "" : ", ") + std::to_string(n);
    std::printf(
        "{\"report\": \"campaign\", \"bot\": \"planner\", \"seeds\": %d, \"finished\": %d, \"cap\": %d, "
        "\"median_levels\": %.1f, \"max_levels\": %d, \"levels\": [%s]}\n",
        static_cast<int>(campaignLevels.size()), campaignsWon, o.campaignCap, Median(played), most,
        list.c_str());
    std::fprintf(stderr,
                 "\nFull campaign, planner, 30 fps: %d of %d seeds won all fifteen states within %d levels; "
                 "levels played: median %s, most %d (%s)\n",
                 campaignsWon, static_cast<int>(campaignLevels.size()), o.campaignCap,
                 Fixed(Median(played)).c_str(), most, list.c_str());
    std::fflush(stdout);
    if (!o.svg.empty()) {
        WriteSvg(o.svg, rates, labels, o.seeds);
        std::fprintf(stderr, "win rates drawn in %s\n", o.svg.string().c_str());
    }
    return complete ? 0 : 2;
}

}  // namespace sim
