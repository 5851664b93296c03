/*
 * Plays the simulator many times over in child processes and sums the runs up as win rates, level
 * lengths and watchdog stops. MakeTasks lists the runs, PlayAll has a pool of threads fill in
 * their results, and once all threads are joined the report functions read the finished tasks.
 * JSON lines go to stdout, tables and sentences to stderr. The lists of bots and frame rates and
 * the number of states shape both the tasks and the reports, so a change to them touches both.
 */
#include "app/sim/BalanceReport.h"

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "app/sim/BalanceChart.h"
#include "core/Enums.h"
#include "progression/Country.h"

namespace sim {
namespace {
const char* const kBots[] = {"planner", "greedy", "idle"};
// The campaign and the levels after it are judged by the two bots that play.
const char* const kPlayingBots[] = {"planner", "greedy"};
// ReportStates looks up the cells for 30 and 60 by number, so its columns must change together
// with this list.
constexpr int kFrameRates[] = {30, 60};
// Levels 1 to 15 are the campaign, so the first level after it is kStates + 1 = 16.
constexpr int kStates = 15;
constexpr int kBlock = 10;
// A level longer than this is one a player would give up on.
constexpr double kLongLevel = 600;

// State plays one campaign level; Campaign plays on with --until-won up to a cap of levels;
// PostCampaign plays a given number of levels from 16 on.
enum class Kind { State, Campaign, PostCampaign };

// One child process to run. MakeTasks fills in the fields down to the seed, and Play the results;
// a task is handled by a single worker, so it needs no lock.
struct Task {
    Kind kind = Kind::State;
    std::vector<std::string> args;
    int level = 0;
    std::string bot;
    int fps = 30;
    uint64_t seed = 0;
    // Results.
    std::vector<nlohmann::json> lines;
    nlohmann::json watchdog;
    // Stays -1 if the process could not be started.
    int status = -1;
    // Both signs are required: the reports read the level and the state out of the watchdog
    // object, which a bare exit status would not provide.
    bool Stuck() const { return status == 3 && !watchdog.is_null(); }
};

// Makes one shell word. Within single quotes the shell takes everything literally, except the
// quote itself, so that one closes the string, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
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

// Runs on several threads at once, each with a task of its own; the options are only read.
void Play(Task& task, const BalanceReport::Options& o) {
    std::string command = Quote(o.program.string()) + " --content " + Quote(o.contentDirectory.string());
    for (const std::string& a : task.args) command += " " + Quote(a);
    // The child's own stderr is dropped, so it does not mix with the tables this report writes
    // there.
    command += " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    // The status is still -1, which makes Run count the report as incomplete.
    if (!pipe) return;
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe)) {
        line += buffer;
        // fgets hands over at most 4095 characters at a time, so a longer line comes in pieces and
        // is parsed once its newline has arrived.
        if (line.empty() || line.back() != '\n') continue;
        // With exceptions turned off, text that is not JSON comes back as a discarded value and is
        // skipped, where a throw would end the worker thread and the program with it.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("result")) task.lines.push_back(std::move(j));
        if (!j.is_discarded() && j.contains("watchdog")) task.watchdog = j["watchdog"];
        line.clear();
    }
    const int raw = pclose(pipe);
    // A process ended by a signal has no exit status and gets -1, which cannot be mistaken for a
    // real one.
    task.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Takes a copy because it sorts. The values 1, 3, 8 give 3; 1, 3, 8, 10 give (3 + 8) / 2 = 5.5; an
// empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string Fixed(double v, int digits = 1) {
    char b[64];
    std::snprintf(b, sizeof(b), "%.*f", digits, v);
    return b;
}

bool Won(const nlohmann::json& line) {
    return line.value("result", "") == "Win";
}

double Seconds(const nlohmann::json& line) {
    return line.value("game_seconds", 0.0);
}

// What a set of finished levels adds up to.
struct Cell {
    // Add does not touch `stuck`; the caller counts it from the task. A run stopped before any
    // level ended has no line to add, so it can show up in `stuck` and not in `runs`.
    int runs = 0, wins = 0, stuck = 0, overLong = 0;
    std::vector<double> lengths, lossLengths;
    int peakUnion = 0, peakEnemy = 0, peakTotal = 0;
    double enemySpawned = 0;
    double WinRate() const { return runs ? 100.0 * wins / runs : 0; }
    double MeanEnemy() const { return runs ? enemySpawned / runs : 0; }
    // The line must have the peak_units and spawned objects, because operator[] on a const json
    // cannot add a missing key. Numbers missing inside them count as 0.
    void Add(const nlohmann::json& j) {
        ++runs;
        const bool win = Won(j);
        wins += win ? 1 : 0;
        const double length = Seconds(j);
        lengths.push_back(length);
        if (!win) lossLengths.push_back(length);
        if (length > kLongLevel) ++overLong;
        const nlohmann::json& peak = j["peak_units"];
        peakUnion = std::max(peakUnion, peak.value("union", 0));
        peakEnemy = std::max(peakEnemy, peak.value("enemy", 0));
        peakTotal = std::max(peakTotal, peak.value("total", 0));
        enemySpawned += j["spawned"].value("enemy", 0);
    }
    // The lengths themselves are joined, since the median of a whole cannot be worked out from the
    // medians of its parts. Counts add up, while peaks take the larger of the two.
    void Merge(const Cell& c) {
        runs += c.runs;
        wins += c.wins;
        stuck += c.stuck;
        overLong += c.overLong;
        lengths.insert(lengths.end(), c.lengths.begin(), c.lengths.end());
        lossLengths.insert(lossLengths.end(), c.lossLengths.begin(), c.lossLengths.end());
        peakUnion = std::max(peakUnion, c.peakUnion);
        peakEnemy = std::max(peakEnemy, c.peakEnemy);
        peakTotal = std::max(peakTotal, c.peakTotal);
        enemySpawned += c.enemySpawned;
    }
    double Max() const { return lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end()); }
    double Min() const { return lengths.empty() ? 0 : *std::min_element(lengths.begin(), lengths.end()); }
};

// One seed gives 15 levels * 3 bots * 2 frame rates = 90 State tasks, plus 2 campaigns and, if
// asked for, 2 runs after the campaign: 94 in all.
std::vector<Task> MakeTasks(const BalanceReport::Options& o) {
    std::vector<Task> tasks;
    // Every combination gets the same seeds, so bots and frame rates are compared on equal terms.
    // A base of 100 and 3 seeds give 100, 101 and 102.
    auto seeds = [&o](auto&& f) {
        for (int i = 0; i < o.seeds; ++i) f(o.seedBase + static_cast<uint64_t>(i));
    };
    for (int level = 1; level <= kStates; ++level)
        for (const char* bot : kBots)
            for (int fps : kFrameRates)
                seeds([&](uint64_t seed) {
                    Task t;
                    t.level = level;
                    t.bot = bot;
                    t.fps = fps;
                    t.seed = seed;
                    t.args = {
                        "--start-level", std::to_string(level), "--bot",    bot, "--fps", std::to_string(fps),
                        "--seed",        std::to_string(seed),  "--levels", "1"};
                    tasks.push_back(std::move(t));
                });
    for (const char* bot : kPlayingBots) {
        seeds([&](uint64_t seed) {
            Task t;
            t.kind = Kind::Campaign;
            t.bot = bot;
            t.seed = seed;
            // No --fps is passed here or for the runs after the campaign, so the simulator's
            // default rate applies. Task::fps keeps its own 30, which is what the stuck list
            // prints, so the two must agree.
            t.args = {
                "--bot",      bot, "--seed", std::to_string(seed), "--levels", std::to_string(o.campaignCap),
                "--until-won"};
            tasks.push_back(std::move(t));
        });
        if (o.postCampaignLevels > 0)
            seeds([&](uint64_t seed) {
                Task t;
                t.kind = Kind::PostCampaign;
                t.level = kStates + 1;
                t.bot = bot;
                t.seed = seed;
                t.args = {"--start-level", std::to_string(kStates + 1),
                          "--bot",         bot,
                          "--seed",        std::to_string(seed),
                          "--levels",      std::to_string(o.postCampaignLevels)};
                tasks.push_back(std::move(t));
            });
    }
    // The long runs first, so they do not trail behind at the end.
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) {
        // Two long runs, or two State tasks, compare as equal, and the stable sort keeps them in
        // the order they were made.
        return a.kind != Kind::State && b.kind == Kind::State;
    });
    return tasks;
}

void PlayAll(std::vector<Task>& tasks, const BalanceReport::Options& o) {
    // hardware_concurrency may return 0 when the number is not known, hence the floor of one
    // worker.
    const int jobs =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            // The atomic counter gives an index to one worker only, and a worker stops at its
            // first index past the end. The vector must not be resized meanwhile, as Play holds
            // references into it.
            for (size_t i = next++; i < tasks.size(); i = next++) Play(tasks[i], o);
        });
    // After the joins the results can be read here without further locking.
    for (std::thread& w : workers) w.join();
}

// The inside of a JSON array, without its brackets. Each task passed in must be Stuck(), so that
// its watchdog is an object; a missing level prints as 0 and a missing state as a question mark.
std::string StuckList(const std::vector<const Task*>& stuck) {
    std::string list;
    for (const Task* t : stuck) {
        list += list.empty() ? "" : ", ";
        list += "{\"bot\": \"" + t->bot + "\", \"seed\": " + std::to_string(t->seed) +
                ", \"fps\": " + std::to_string(t->fps) +
                ", \"level\": " + std::to_string(t->watchdog.value("level", 0)) + ", \"state\": \"" +
                t->watchdog.value("state", std::string("?")) + "\"}";
    }
    return list;
}

// Per state, bot and frame rate; returns each bot's win rate by level for the picture.
std::map<std::string, std::vector<double>> ReportStates(const std::vector<Task>& tasks,
                                                        const std::vector<std::string>& labels) {
    std::map<int, std::map<std::string, std::map<int, Cell>>> cells;
    for (const Task& t : tasks) {
        if (t.kind != Kind::State) continue;
        Cell& c = cells[t.level][t.bot][t.fps];
        if (t.Stuck()) ++c.stuck;
        // A State task asks for one level, so its first line is its whole result. A stopped run
        // may have none and then adds nothing to the win rate.
        if (!t.lines.empty()) c.Add(t.lines.front());
    }
    std::map<std::string, std::vector<double>> rates;
    std::fprintf(
        stderr,
        "| level | state | bot | win %% (30 / 60 fps) | length s: median (min-max) | median loss s | "
        "levels > 600 s | watchdog | peak units union / enemy / both | enemy spawned (30 / 60 fps) |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n");
    for (int level = 1; level <= kStates; ++level) {
        for (const char* bot : kBots) {
            Cell all;
            // A combination without results gets an empty cell, so its row still appears, with
            // zeros. References into a std::map survive later inserts, so c30 stays valid while
            // c60 is looked up.
            const Cell& c30 = cells[level][bot][30];
            const Cell& c60 = cells[level][bot][60];
            // Merging weighs each frame rate by its runs: 3 wins of 4 at 30 fps and 1 of 4 at 60
            // make 4 of 8, or 50%.
            all.Merge(c30);
            all.Merge(c60);
            // Levels are walked in rising order, so entry level - 1 lines up with the picture's
            // labels.
            rates[bot].push_back(all.WinRate());
            const std::string& state = labels[static_cast<size_t>(level - 1)];
            std::printf(
                "{\"report\": \"state\", \"level\": %d, \"state\": \"%s\", \"bot\": \"%s\", \"runs\": %d, "
                "\"win_rate\": %.1f, \"win_rate_30\": %.1f, \"win_rate_60\": %.1f, \"median_s\": %.1f, "
                "\"min_s\": %.1f, \"max_s\": %.1f, \"median_loss_s\": %.1f, \"over_600_s\": %d, "
                "\"watchdog\": %d, "
                "\"peak_units\": {\"union\": %d, \"enemy\": %d, \"total\": %d}, \"enemy_spawned_30\": %.1f, "
                "\"enemy_spawned_60\": %.1f}\n",
                level, state.c_str(), bot, all.runs, all.WinRate(), c30.WinRate(), c60.WinRate(),
                Median(all.lengths), all.Min(), all.Max(), Median(all.lossLengths), all.overLong, all.stuck,
                all.peakUnion, all.peakEnemy, all.peakTotal, c30.MeanEnemy(), c60.MeanEnemy());
            // A bot without a loss gets a dash here, while the JSON line above says 0.0. The
            // strings Fixed returns live until the call is over, so their c_str pointers hold that
            // long.
            std::fprintf(
                stderr,
                "| %d | %s | %s | %s (%s / %s) | %s (%s-%s) | %s | %d | %d | %d / %d / %d | %s / %s |\n",
                level, state.c_str(), bot, Fixed(all.WinRate(), 0).c_str(), Fixed(c30.WinRate(), 0).c_str(),
                Fixed(c60.WinRate(), 0).c_str(), Fixed(Median(all.lengths)).c_str(), Fixed(all.Min()).c_str(),
                Fixed(all.Max()).c_str(),
                all.lossLengths.empty() ? "-" : Fixed(Median(all.lossLengths)).c_str(), all.overLong,
                all.stuck, all.peakUnion, all.peakEnemy, all.peakTotal, Fixed(c30.MeanEnemy()).c_str(),
                Fixed(c60.MeanEnemy()).c_str());
        }
    }
    return rates;
}

void ReportCampaigns(const std::vector<Task>& tasks, const BalanceReport::Options& o) {
    for (const char* bot : kPlayingBots) {
        std::vector<int> played;
        int finished = 0, stuck = 0;
        for (const Task& t : tasks) {
            if (t.kind != Kind::Campaign || t.bot != bot) continue;
            // Counts the levels played, lost ones included, so it measures how long the campaign
            // took.
            played.push_back(static_cast<int>(t.lines.size()));
            // Exit status 0 is taken to mean that the campaign was won; a run that met the cap or
            // the watchdog counts as played but not as finished.
            finished += t.status == 0 ? 1 : 0;
            stuck += t.Stuck() ? 1 : 0;
        }
        const std::vector<double> levels(played.begin(), played.end());
        const int most = played.empty() ? 0 : *std::max_element(played.begin(), played.end());
        std::string list;
        for (int n : played) list += (list.empty() ? "" : ", ") + std::to_string(n);
        std::printf(
            "{\"report\": \"campaign\", \"bot\": \"%s\", \"seeds\": %d, \"finished\": %d, \"cap\": %d, "
            "\"watchdog\": %d, \"median_levels\": %.1f, \"max_levels\": %d, \"levels\": [%s]}\n",
            bot, static_cast<int>(played.size()), finished, o.campaignCap, stuck, Median(levels), most,
            list.c_str());
        std::fprintf(stderr,
                     "\nFull campaign, %s, 30 fps: %d of %d seeds won all fifteen states within %d levels "
                     "(%d stopped by "
                     "the watchdog); levels played: median %s, most %d (%s)\n",
                     bot, finished, static_cast<int>(played.size()), o.campaignCap, stuck,
                     Fixed(Median(levels)).c_str(), most, list.c_str());
    }
}

// The longest run of losses in a row among a run's levels.
int LongestLosingStreak(const std::vector<nlohmann::json>& lines) {
    int longest = 0, now = 0;
    for (const nlohmann::json& j : lines) {
        // Loss, loss, win, loss takes `now` through 1, 2, 0, 1, and the answer is 2.
        now = Won(j) ? 0 : now + 1;
        longest = std::max(longest, now);
    }
    return longest;
}

// Per bot, the levels after the campaign in blocks of ten; returns each bot's win rate by
// block for the picture.
std::map<std::string, std::vector<double>> ReportPostCampaign(const std::vector<Task>& tasks,
                                                              const BalanceReport::Options& o) {
    std::map<std::string, std::vector<double>> rates;
    // The empty map also tells Draw to leave out the second panel.
    if (o.postCampaignLevels <= 0) return rates;
    // Rounded up, so a last block that is not full still counts: 25 levels give (25 + 9) / 10 = 3
    // blocks.
    const int blocks = (o.postCampaignLevels + kBlock - 1) / kBlock;
    std::fprintf(
        stderr,
        "\nAfter the campaign (from a store with every state won, level %d on, 30 fps; levels counted "
        "as played, losses included):\n"
        "| bot | levels | win %% | length s: median (max) | levels > 600 s | peak units, both sides |\n"
        "|---|---|---|---|---|---|\n",
        kStates + 1);
    for (const char* bot : kPlayingBots) {
        std::vector<Cell> block(static_cast<size_t>(blocks));
        Cell all;
        std::vector<double> streaks, reached;
        std::vector<const Task*> stuck;
        for (const Task& t : tasks) {
            if (t.kind != Kind::PostCampaign || t.bot != bot) continue;
            for (size_t i = 0; i < t.lines.size(); ++i) {
                // The block follows from the place in the run, not from the level's own number:
                // the 12th level played has i = 11 and goes into block 1, printed as 26-35. The
                // min puts lines beyond the expected number into the last block.
                block[std::min(i / kBlock, block.size() - 1)].Add(t.lines[i]);
                all.Add(t.lines[i]);
            }
            // One entry per run, even one with no finished level, so the size of `streaks` serves
            // as the number of seeds below.
            streaks.push_back(LongestLosingStreak(t.lines));
            // A run with no finished level is left out, so that it does not pull the median down
            // to 0.
            if (!t.lines.empty()) reached.push_back(t.lines.back().value("level", 0));
            if (t.Stuck()) stuck.push_back(&t);
        }
        for (int b = 0; b < blocks; ++b) {
            const Cell& c = block[static_cast<size_t>(b)];
            const int first = kStates + 1 + b * kBlock;
            // Blocks are added in order, as the picture matches rates to labels by position; a
            // block nobody reached counts as 0.
            rates[bot].push_back(c.WinRate());
            std::printf(
                "{\"report\": \"post_campaign_block\", \"bot\": \"%s\", \"levels\": [%d, %d], \"runs\": %d, "
                "\"win_rate\": %.1f, \"median_s\": %.1f, \"max_s\": %.1f, \"over_600_s\": %d, "
                "\"peak_units\": %d}\n",
                bot, first, first + kBlock - 1, c.runs, c.WinRate(), Median(c.lengths), c.Max(), c.overLong,
                c.peakTotal);
            std::fprintf(stderr, "| %s | %d-%d | %s | %s (%s) | %d | %d |\n", bot, first, first + kBlock - 1,
                         Fixed(c.WinRate(), 0).c_str(), Fixed(Median(c.lengths)).c_str(),
                         Fixed(c.Max()).c_str(), c.overLong, c.peakTotal);
        }
        const double longest = streaks.empty() ? 0 : *std::max_element(streaks.begin(), streaks.end());
        std::printf(
            "{\"report\": \"post_campaign\", \"bot\": \"%s\", \"seeds\": %d, \"levels\": %d, \"win_rate\": "
            "%.1f, "
            "\"median_s\": %.1f, \"max_s\": %.1f, \"over_600_s\": %d, \"peak_units\": %d, "
            "\"longest_losing_streak\": %.0f, \"median_longest_losing_streak\": %.1f, "
            "\"median_level_reached\": %.1f, "
            "\"watchdog\": %d, \"stuck\": [%s]}\n",
            bot, static_cast<int>(streaks.size()), all.runs, all.WinRate(), Median(all.lengths), all.Max(),
            all.overLong, all.peakTotal, longest, Median(streaks), Median(reached),
            static_cast<int>(stuck.size()), StuckList(stuck).c_str());
        std::fprintf(
            stderr,
            "%s after the campaign: %d levels over %d seeds, %s %% won, median length %s s (longest %s s), "
            "longest losing streak %.0f (median over runs %s), level reached: median %s; watchdog: %d\n",
            bot, all.runs, static_cast<int>(streaks.size()), Fixed(all.WinRate()).c_str(),
            Fixed(Median(all.lengths)).c_str(), Fixed(all.Max()).c_str(), longest,
            Fixed(Median(streaks)).c_str(), Fixed(Median(reached)).c_str(), static_cast<int>(stuck.size()));
    }
    return rates;
}

// Every run the watchdog stopped, whatever it was part of.
void ReportWatchdog(const std::vector<Task>& tasks) {
    std::vector<const Task*> stuck;
    // An ordered map, so the states come out sorted by name whatever order the tasks were in.
    std::map<std::string, int> byState;
    for (const Task& t : tasks)
        if (t.Stuck()) {
            stuck.push_back(&t);
            ++byState[t.watchdog.value("state", std::string("?"))];
        }
    std::string states;
    for (const auto& [state, n] : byState)
        states += (states.empty() ? "" : ", ") + std::string("\"") + state + "\": " + std::to_string(n);
    std::printf("{\"report\": \"watchdog\", \"runs\": %d, \"by_state\": {%s}, \"stuck\": [%s]}\n",
                static_cast<int>(stuck.size()), states.c_str(), StuckList(stuck).c_str());
    std::fprintf(stderr, "\nRuns stopped by the watchdog: %d%s%s\n", static_cast<int>(stuck.size()),
                 stuck.empty() ? "" : " by state: ", states.c_str());
}

// The names in the order Country lists its states, which the callers take as the order of levels.
// ReportStates indexes the list by level - 1, so it needs at least kStates names.
std::vector<std::string> StateLabels() {
    const game::Country campaign;
    std::vector<std::string> labels;
    for (const game::State& s : campaign.States()) labels.emplace_back(game::ToString(s.StateType()));
    return labels;
}

void Draw(const BalanceReport::Options& o, const std::vector<std::string>& labels,
          const std::map<std::string, std::vector<double>>& states,
          const std::map<std::string, std::vector<double>>& after) {
    // The state names go in as the second line under the points, and the level numbers are filled
    // in next as the first.
    BalanceChart::Panel campaign{"Campaign: each state at its own level", "level / state", {}, labels, {}};
    for (int i = 1; i <= kStates; ++i) campaign.labels.push_back(std::to_string(i));
    // A bot without rates is passed over and gets no empty curve.
    for (const char* bot : kBots)
        if (auto it = states.find(bot); it != states.end()) campaign.curves.push_back({bot, it->second});
    std::vector<BalanceChart::Panel> panels{campaign};
    if (!after.empty()) {
        BalanceChart::Panel post{"After the campaign: blocks of ten levels played", "levels", {}, {}, {}};
        // Must be worked out as in ReportPostCampaign, or labels and rates would no longer match.
        const int blocks = (o.postCampaignLevels + kBlock - 1) / kBlock;
        for (int b = 0; b < blocks; ++b) {
            const int first = kStates + 1 + b * kBlock;
            // The range is split over two lines to fit under its point: the first block reads 16-
            // with 25 below it.
            post.labels.push_back(std::to_string(first) + "-");
            post.sublabels.push_back(std::to_string(first + kBlock - 1));
        }
        for (const char* bot : kPlayingBots)
            if (auto it = after.find(bot); it != after.end()) post.curves.push_back({bot, it->second});
        panels.push_back(post);
    }
    const std::string title = "Win rate (" + std::to_string(o.seeds) + " seeds from " +
                              std::to_string(o.seedBase) +
                              "; campaign states at 30 and 60 fps, after the campaign at 30)";
    BalanceChart::Write(o.svg, title, panels);
    std::fprintf(stderr, "win rates drawn in %s\n", o.svg.string().c_str());
}
}  // namespace

// Returns 0 when all went well, 2 when some run could not be played and 3 when the watchdog
// stopped one. If both happened, 2 wins, since the figures then lack runs. The reports are written
// in every case.
int BalanceReport::Run(const Options& o) {
    std::vector<Task> tasks = MakeTasks(o);
    PlayAll(tasks, o);
    // A run that neither finished its levels nor met the watchdog could not be played.
    bool complete = true, stuck = false;
    for (const Task& t : tasks) {
        stuck = stuck || t.Stuck();
        // Status 1 is accepted from a campaign alone, where not having won within the cap is a
        // result to report and not a failed run.
        if (!t.Stuck() && t.status != 0 && !(t.kind == Kind::Campaign && t.status == 1)) complete = false;
    }
    const std::vector<std::string> labels = StateLabels();
    const auto stateRates = ReportStates(tasks, labels);
    ReportCampaigns(tasks, o);
    const auto postRates = ReportPostCampaign(tasks, o);
    ReportWatchdog(tasks);
    // Pushes the JSON lines out of the buffer before the picture is drawn.
    std::fflush(stdout);
    if (!o.svg.empty()) Draw(o, labels, stateRates, postRates);
    if (!complete) return 2;
    return stuck ? 3 : 0;
}

}  // namespace sim
