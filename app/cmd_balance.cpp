// `sniper balance`: how hard the campaign is for a bot of a given skill. Each seed plays the
// campaign in order in a program of its own (`sniper auto --until-mission`), on a fresh data
// folder, so every mission starts from the store a player arriving there would have: what the
// missions before it earned and the med kits left from them. The report is built from the
// seeds' mission lines in seed order, so how many run at once changes nothing in it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"

// POSIX leaves it to the program to declare this. It passes the parent's environment on to the
// seeds' programs.
extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// The parser writes into these through g_balance, so the initial values are the defaults, and
// those captured at registration show up in --help.
struct BalanceOptions {
    std::string skill = "average";
    int seeds = 10;
    int missions = 36;
    int attempts = 3;
    int jobs = 0;  // 0: one per core
    std::string json;
    std::string svg;
};

// One play of a mission, as `sniper auto --json` printed it.
struct Play {
    int level = 0;
    std::string style;
    bool won = false;
    int shots = 0, hits = 0, earnings = 0, healthLeft = 0, damageTaken = 0, medKitsUsed = 0;
    int losses = 0, gold = 0;
    double simSeconds = 0;
};

struct SeedRun {
    unsigned seed = 0;
    std::vector<Play> plays;
    // The program's own exit code, 128 plus the signal's number when a signal ended it, or -1 when
    // it could not be started.
    int exitCode = 0;
    std::string error;  // the last line the program wrote to stderr when it failed
};

// One mission over every seed that reached it.
struct Row {
    int mission = 0;
    std::string style;
    int reached = 0;       // seeds that played it
    int firstTryWins = 0;  // won at the first play without a lose screen
    int cleanWins = 0;     // and without a med kit: the health bar never ran out
    int wins = 0;          // won within the attempts
    double retries = 0;    // lose screens per seed (a revive or a new start each)
    // The doubles of a row are sums while RowsOf walks the plays and averages afterwards:
    // healthLeft and goldAfter over the wins, the others over the seeds that reached the mission.
    double healthLeft = 0, damageTaken = 0, medKitsUsed = 0, shots = 0, seconds = 0;
    double earnings = 0, goldAfter = 0;
    int accuracy = 0;  // percent, hits over shots of every play
};

struct Item {
    std::string name;
    std::string kind;  // "character" or "weapon"
    int price = 0;
    int unlockAfter = 0;
    // Per seed: the first mission after which the item is unlocked and the gold reaches its
    // price; 0: not within the missions played. The report gives the median.
    std::vector<int> buyableAfter;
};

// Where a run stands, on one line that rewrites itself; only when a person watches.
class Progress {
public:
    // Output sent to a file or a pipe gets no progress line, so a captured report holds no
    // carriage returns.
    explicit Progress(int total) : total_(total), shown_(isatty(fileno(stdout)) != 0) {}
    void Show(int done, int seedsDone, int seeds) {
        if (!shown_) return;
        constexpr int kWidth = 30;
        // With 90 of 360 missions done, 30 * 90 / 360 gives 7 marks, and the resize below fills
        // the other 23 places with dots. A total of zero draws a full bar instead of dividing by
        // zero.
        const int filled = total_ > 0 ? std::min(kWidth, kWidth * done / total_) : kWidth;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(kWidth, '.');
        std::printf("\r[%s] %d/%d missions, %d/%d seeds done", bar.c_str(), done, total_, seedsDone,
                    seeds);
        std::fflush(stdout);
    }
    void Clear() {
        // Goes back to the start of the line and erases it, so the report does not begin behind
        // the remains of the bar.
        if (shown_) std::printf("\r\033[K");
    }

private:
    int total_;
    bool shown_;
};

// On Linux this link names the running binary, so the seeds are played by the same build that
// reports on them.
std::string SelfProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("sniper") : self.string();
}

Play PlayFrom(const nlohmann::json& j) {
    Play p;
    p.level = j.value("level", 0);
    p.style = j.value("style", "");
    // Any other word, or no result at all, counts as a play that was not won.
    p.won = j.value("result", "") == "won";
    p.shots = j.value("shots", 0);
    p.hits = j.value("hits", 0);
    p.earnings = j.value("earnings", 0);
    p.healthLeft = j.value("healthLeft", 0);
    p.damageTaken = j.value("damageTaken", 0);
    p.medKitsUsed = j.value("medKitsUsed", 0);
    p.losses = j.value("losses", 0);
    p.gold = j.value("gold", 0);
    p.simSeconds = j.value("simSeconds", 0.0);
    return p;
}

// Plays one seed's campaign in a program of its own; `onPlay` is called with each mission line.
SeedRun RunSeed(const GlobalOptions& global, const BalanceOptions& o, unsigned seed,
                const fs::path& folder, const std::function<void(const Play&)>& onPlay) {
    SeedRun run;
    run.seed = seed;
    // Folder and error file carry the seed's number, so programs running side by side share
    // neither a store nor their messages.
    const fs::path data = folder / ("seed-" + std::to_string(seed));
    const fs::path errors = folder / ("seed-" + std::to_string(seed) + ".err");
    std::vector<std::string> args = {SelfProgram(),
                                     "--seed",
                                     std::to_string(seed),
                                     "--data-dir",
                                     data.string(),
                                     "auto",
                                     "--skill",
                                     o.skill,
                                     "--until-mission",
                                     std::to_string(o.missions),
                                     "--attempts",
                                     std::to_string(o.attempts),
                                     "--json"};
    // Goes in right behind the program's name, ahead of `auto`, with the other shared options.
    if (!global.profile.empty()) args.insert(args.begin() + 1, {"--profile", global.profile});
    // These pointers lead into the strings of args, so args must stay unchanged until the program
    // has been started. The null at the end is how posix_spawn finds the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) {
        run.exitCode = -1;
        run.error = "cannot open a pipe to the seed's program";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these out in the order they are added: the pipe's write end has to become
    // stdout before the original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // stderr goes to a file rather than a second pipe: only stdout is read below, and a program
    // filling an unread pipe would block.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The error number is the return value here, not errno, which is why strerror gets `spawned`
    // below.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent gives up its copy of the write end next, whether or not the start worked: while
    // it held one, the read loop could not see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        run.exitCode = -1;
        run.error = "cannot start " + args[0] + ": " + std::strerror(spawned);
        return run;
    }
    std::string pending;
    char buffer[4096];
    // One read may stop in the middle of a line or bring several, so the bytes gather in `pending`
    // and a line is parsed once its newline is there. If `{"level":` arrives first and `4}` with a
    // newline second, the mission is still read once and whole.
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // A signal interrupted the read before any bytes came; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            // With exceptions off, text that is not JSON gives a discarded value, which is_object
            // refuses. The summary line and objects without a level are passed over too, so only
            // missions become plays.
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object() || j.contains("summary") || !j.contains("level")) continue;
            run.plays.push_back(PlayFrom(j));
            onPlay(run.plays.back());
        }
    }
    ::close(out[0]);
    int status = 0;
    // Waiting comes after the output was read to its end: a program stuck on a full pipe could not
    // exit, and each side would wait for the other.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Signal 9 becomes 137, as in a shell, so a killed program is not taken for one that
    // succeeded.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (run.exitCode != 0) {
        std::ifstream in(errors);
        // Each line with text replaces the one before it, so a blank line at the end does not wipe
        // out the reason.
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) run.error = line;
    }
    return run;
}

// Gives one row per mission asked for, mission m at index m - 1, including those no seed reached,
// so table and chart keep their full length. Everything is summed over the seeds first and divided
// at the end.
std::vector<Row> RowsOf(const std::vector<SeedRun>& runs, int missions) {
    std::vector<Row> rows(static_cast<size_t>(missions));
    // Accuracy is taken from these totals: an average of per-seed percentages would give a seed
    // with 2 shots the same weight as one with 50.
    std::vector<int> hits(rows.size()), shots(rows.size());
    for (int m = 1; m <= missions; ++m)
        rows[static_cast<size_t>(m - 1)].mission = m;
    for (const SeedRun& run : runs) {
        // Each mission's plays, in order: the first is the first try.
        std::map<int, std::vector<const Play*>> byMission;
        // The level becomes an index into the rows, so one outside 1 to `missions` has to be
        // dropped here.
        for (const Play& p : run.plays)
            if (p.level >= 1 && p.level <= missions) byMission[p.level].push_back(&p);
        for (const auto& [level, plays] : byMission) {
            Row& r = rows[static_cast<size_t>(level - 1)];
            ++r.reached;
            r.style = plays.front()->style;
            // A first play can be won and still hold lose screens, after a revive; that is a win
            // but not a first-try win. Clean wins are counted inside this test, so they never
            // exceed the first-try wins.
            if (plays.front()->won && plays.front()->losses == 0) {
                ++r.firstTryWins;
                if (plays.front()->medKitsUsed == 0) ++r.cleanWins;
            }
            for (const Play* p : plays) {
                r.retries += p->losses;
                r.damageTaken += p->damageTaken;
                r.medKitsUsed += p->medKitsUsed;
                r.shots += p->shots;
                r.seconds += p->simSeconds;
                r.earnings += p->earnings;
                hits[static_cast<size_t>(level - 1)] += p->hits;
                shots[static_cast<size_t>(level - 1)] += p->shots;
                // Health and gold are taken from won plays only, which is why they get a divisor
                // of their own below.
                if (p->won) {
                    ++r.wins;
                    r.healthLeft += p->healthLeft;
                    r.goldAfter += p->gold;
                }
            }
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        if (r.reached > 0) {
            // The divisor is the number of seeds, not of plays: one seed with 60 shots over three
            // plays and another with 20 in one play average 40.
            for (double* v :
                 {&r.retries, &r.damageTaken, &r.medKitsUsed, &r.shots, &r.seconds, &r.earnings})
                *v /= r.reached;
        }
        // A mission that was reached but not won keeps 0 for both values instead of dividing by
        // zero.
        if (r.wins > 0) {
            r.healthLeft /= r.wins;
            r.goldAfter /= r.wins;
        }
        // Adding half the divisor rounds to the nearest percent: 2 hits of 3 shots give (200 + 1)
        // / 3 = 67, where plain integer division gives 66.
        r.accuracy = shots[i] > 0 ? (100 * hits[i] + shots[i] / 2) / shots[i] : 0;
    }
    return rows;
}

// Collects the priced items of both content files. If either file cannot be used, `error` is set
// and the list comes back empty, so the caller tests `error` and not the list.
std::vector<Item> ShopItems(std::string& error) {
    std::vector<Item> items;
    engine::content::ContentErrors errors;
    for (const auto& [file, key, kind] :
         {std::tuple{"items/characters.json", "characters", "character"},
          std::tuple{"items/weapons.json", "weapons", "weapon"}}) {
        const auto json = engine::content::ReadJsonFile(engine::content::ContentPath(file), errors);
        if (!json || !json->contains(key) || !(*json)[key].is_array()) {
            error = std::string("cannot read the shop's prices from ") + file;
            return {};
        }
        for (const nlohmann::json& j : (*json)[key]) {
            Item item;
            item.name = j.value("name", "");
            item.kind = kind;
            item.unlockAfter = j.value("levelUnlockAfter", 0);
            if (j.contains("base") && j["base"].is_object())
                item.price = j["base"].value("price", 0);
            // A missing price reads as 0. Such an item needs no saving up, so it has no place in
            // the report.
            if (item.price > 0) items.push_back(item);
        }
    }
    return items;
}

// Adds one entry per seed to every item, in the order of the runs; a second call would add them
// all again.
void FillBuyable(std::vector<Item>& items, const std::vector<SeedRun>& runs) {
    for (Item& item : items) {
        for (const SeedRun& run : runs) {
            int after = 0;
            for (const Play& p : run.plays) {
                // Gold is looked at after won plays only, and the first match ends the search. For
                // an item at 500 unlocked after mission 4, wins with 600 gold at mission 3, 450 at
                // 4 and 520 at 5 give 5.
                if (p.won && p.level >= item.unlockAfter && p.gold >= item.price) {
                    after = p.level;
                    break;
                }
            }
            item.buyableAfter.push_back(after);
        }
    }
}

// The median of the seeds' missions, a seed that never got there counting as last; 0: more than
// half never did.
int MedianMission(std::vector<int> v) {
    if (v.empty()) return 0;
    // The list is a copy, so turning 0 into the largest int, which sorts seeds that never got
    // there to the end, leaves the item's own entries alone.
    for (int& x : v)
        if (x == 0) x = std::numeric_limits<int>::max();
    std::sort(v.begin(), v.end());
    // Takes the lower middle of an even count. {3, 0, 5, 0} sorts to 3, 5, max, max and index (4 -
    // 1) / 2 = 1 gives 5; {3, 0, 0, 0} gives max there, and so 0.
    const int m = v[(v.size() - 1) / 2];
    return m == std::numeric_limits<int>::max() ? 0 : m;
}

// Two thirds at 3 decimals becomes 666.67, then 667, then 0.667. Halves are rounded away from
// zero.
double Round(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

// "1 seed", "3 seeds": the report's counts read as a designer would write them.
std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Rounds to the nearest like the accuracy in RowsOf: 5 of 8 give (500 + 4) / 8 = 63. An empty
// whole gives 0.
int Percent(int part, int whole) {
    return whole > 0 ? (100 * part + whole / 2) / whole : 0;
}

void PrintTable(const BalanceOptions& o, const std::vector<Row>& rows,
                const std::vector<Item>& items) {
    // The widths in this heading are matched by hand to the row format below, so a column has to
    // be changed in both.
    std::printf(
        "mission style      seeds first-try no-kit  won retries health damage medkits shots "
        "accuracy    time  earned    gold\n");
    for (const Row& r : rows) {
        // Without this case the zeros of an unreached mission would read as a mission that
        // everybody lost.
        if (r.reached == 0) {
            std::printf("%7d %-10s %5d   (no seed got this far)\n", r.mission, "-", 0);
            continue;
        }
        std::printf(
            "%7d %-10s %5d %8d%% %5d%% %3d%% %7.1f %5.0f%% %5.0f%% %7.1f %5.1f %7d%% %6.0fs "
            "%7.0f %7.0f\n",
            r.mission, r.style.c_str(), r.reached, Percent(r.firstTryWins, r.reached),
            Percent(r.cleanWins, r.reached), Percent(r.wins, r.reached), r.retries, r.healthLeft,
            r.damageTaken, r.medKitsUsed, r.shots, r.accuracy, r.seconds, r.earnings, r.goldAfter);
    }
    std::printf("\nshop item (%s, %s)          price  unlocked after  buyable after\n",
                o.skill.c_str(), Count(o.seeds, "seed", "seeds").c_str());
    for (const Item& item : items) {
        const int after = MedianMission(item.buyableAfter);
        const std::string when = after > 0 ? "mission " + std::to_string(after)
                                           : "not by mission " + std::to_string(o.missions);
        std::printf("  %-12s %-10s %12d %15d  %s\n", item.name.c_str(), item.kind.c_str(),
                    item.price, item.unlockAfter, when.c_str());
    }
}

nlohmann::json ReportJson(const BalanceOptions& o, const std::vector<Row>& rows,
                          const std::vector<Item>& items, const std::vector<SeedRun>& runs) {
    nlohmann::json missions = nlohmann::json::array();
    for (const Row& r : rows) {
        // The rates are fractions from 0 to 1 here, while accuracy stays a whole percent. Missions
        // no seed reached are written too, with zeros, so a reader has to look at `seeds` before
        // trusting the other numbers.
        missions.push_back(
            {{"mission", r.mission},
             {"style", r.style},
             {"seeds", r.reached},
             {"firstTryWinRate", Round(r.reached ? 1.0 * r.firstTryWins / r.reached : 0, 3)},
             {"cleanWinRate", Round(r.reached ? 1.0 * r.cleanWins / r.reached : 0, 3)},
             {"winRate", Round(r.reached ? 1.0 * r.wins / r.reached : 0, 3)},
             {"retries", Round(r.retries, 2)},
             {"healthLeft", Round(r.healthLeft, 1)},
             {"damageTaken", Round(r.damageTaken, 1)},
             {"medKitsUsed", Round(r.medKitsUsed, 2)},
             {"shots", Round(r.shots, 1)},
             {"accuracy", r.accuracy},
             {"simSeconds", Round(r.seconds, 1)},
             {"earnings", Round(r.earnings, 0)},
             {"goldAfter", Round(r.goldAfter, 0)}});
    }
    nlohmann::json shop = nlohmann::json::array();
    for (const Item& item : items) {
        // A median of 0 is written as null, so it cannot be mistaken for a mission's number.
        const int after = MedianMission(item.buyableAfter);
        shop.push_back({{"item", item.name},
                        {"kind", item.kind},
                        {"price", item.price},
                        {"unlockedAfter", item.unlockAfter},
                        {"buyableAfter", after > 0 ? nlohmann::json(after) : nlohmann::json()}});
    }
    nlohmann::json seeds = nlohmann::json::array();
    for (const SeedRun& run : runs) {
        int reached = 0;
        // The highest mission won serves as the number of missions won, because a campaign is
        // played in order.
        for (const Play& p : run.plays)
            if (p.won) reached = std::max(reached, p.level);
        seeds.push_back(
            {{"seed", run.seed}, {"missionsWon", reached}, {"plays", run.plays.size()}});
    }
    // Every inner pair starts with a string, which makes nlohmann read the outer braces as an
    // object and not as an array.
    return {{"skill", o.skill},       {"seeds", o.seeds}, {"missions", o.missions},
            {"attempts", o.attempts}, {"rows", missions}, {"shop", shop},
            {"perSeed", seeds}};
}

// Win rate at the first try and health left along the campaign, one point per mission.
std::string ReportSvg(const BalanceOptions& o, const std::vector<Row>& rows) {
    constexpr double kW = 900, kH = 360, kLeft = 60, kRight = 20, kTop = 40, kBottom = 50;
    const double plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    const int n = static_cast<int>(rows.size());
    // The plot is 900 - 60 - 20 = 820 wide, so with 36 missions the first lies at 60 and the last
    // at 880. A single mission goes to the middle, since n - 1 would be a zero divisor.
    auto x = [&](int mission) {
        return kLeft + (n > 1 ? plotW * (mission - 1) / (n - 1) : plotW / 2);
    };
    // SVG counts y downwards, so the percentage is turned over: with a plot 270 high, 100% lies at
    // 40, 50% at 175 and 0% at 310.
    auto y = [&](double percent) { return kTop + plotH * (1.0 - percent / 100.0); };
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << kH
      << "\" viewBox=\"0 0 " << kW << " " << kH
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"15\">Campaign balance, skill " << o.skill
      << ", " << Count(o.seeds, "seed", "seeds") << "</text>\n";
    for (int p = 0; p <= 100; p += 25) {
        s << "<line x1=\"" << kLeft << "\" x2=\"" << kW - kRight << "\" y1=\"" << y(p) << "\" y2=\""
          << y(p) << "\" stroke=\"#ddd\"/>\n"
          << "<text x=\"" << kLeft - 8 << "\" y=\"" << y(p) + 4 << "\" text-anchor=\"end\">" << p
          << "%</text>\n";
    }
    // The maps: twelve missions each.
    const char* maps[] = {"City", "Factory", "Town"};
    // Every group of twelve that has begun gets a label: 13 missions give two, 36 give three. From
    // the fourth group on there is no name left in the array, so "repeats" is written instead.
    for (int m = 0; m * 12 < n; ++m) {
        const double from = x(m * 12 + 1);
        // The first group starts at the plot's left edge and needs no dividing line.
        if (m > 0)
            s << "<line x1=\"" << from << "\" x2=\"" << from << "\" y1=\"" << kTop << "\" y2=\""
              << kTop + plotH << "\" stroke=\"#999\" stroke-dasharray=\"4 3\"/>\n";
        s << "<text x=\"" << from + 4 << "\" y=\"" << kTop + 14 << "\" fill=\"#666\">"
          << (m < 3 ? maps[m] : "repeats") << "</text>\n";
    }
    for (const Row& r : rows) {
        // Labels mission 1 and then every third one, so the numbers keep clear of each other over
        // a long campaign.
        if (r.mission == 1 || r.mission % 3 == 0)
            s << "<text x=\"" << x(r.mission) << "\" y=\"" << kTop + plotH + 16
              << "\" text-anchor=\"middle\">" << r.mission << "</text>\n";
    }
    s << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kH - 10
      << "\" text-anchor=\"middle\">mission</text>\n";
    // Draws one series as a line with a dot on each mission. Missions no seed reached are left out
    // of both, and `value` relies on that: the callers below divide by r.reached.
    auto line = [&](const char* colour, auto value) {
        s << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (const Row& r : rows)
            if (r.reached > 0) s << x(r.mission) << "," << y(value(r)) << " ";
        s << "\"/>\n";
        for (const Row& r : rows) {
            if (r.reached == 0) continue;
            // Searching backwards from position 0 can only match at the start, so this asks
            // whether the style begins with "boss".
            const bool peak = r.style.rfind("boss", 0) == 0;
            s << "<circle cx=\"" << x(r.mission) << "\" cy=\"" << y(value(r)) << "\" r=\""
              << (peak ? 4.5 : 2.5) << "\" fill=\"" << colour << "\"/>\n";
        }
    };
    line("#1f77b4", [](const Row& r) { return 100.0 * r.firstTryWins / r.reached; });
    line("#2ca02c", [](const Row& r) { return 100.0 * r.cleanWins / r.reached; });
    // healthLeft goes onto the percent axis as it is. A mission that was reached but not won is
    // drawn at 0.
    line("#d62728", [](const Row& r) { return r.healthLeft; });
    s << "<text x=\"" << kW - kRight - 470
      << "\" y=\"22\" fill=\"#1f77b4\">first-try win rate</text>\n"
      << "<text x=\"" << kW - kRight - 340
      << "\" y=\"22\" fill=\"#2ca02c\">... without a med kit</text>\n"
      << "<text x=\"" << kW - kRight - 170
      << "\" y=\"22\" fill=\"#d62728\">health left (wins)</text>\n"
      << "<text x=\"" << kW - kRight - 40 << "\" y=\"22\" fill=\"#444\">&#9679; boss</text>\n"
      << "</svg>\n";
    return s.str();
}

bool WriteFile(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing pushes the buffered text out, so a full disk shows up in the test below. Left to the
    // destructor, that failure would go unnoticed.
    out.close();
    if (out) return true;
    std::fprintf(stderr, "sniper: cannot write %s\n", file.c_str());
    return false;
}

int RunBalance(const GlobalOptions& global, const BalanceOptions& o) {
    const auto wallStart = std::chrono::steady_clock::now();
    std::string error;
    // A report that cannot be written is known before minutes of play, not after.
    for (const std::string& file : {o.json, o.svg}) {
        if (file.empty()) continue;
        // Append mode creates a missing file but leaves an existing report as it is, so an earlier
        // one survives if the run stops before the new one is written.
        std::ofstream probe(file, std::ios::binary | std::ios::app);
        if (!probe) {
            std::fprintf(stderr, "sniper: cannot write %s; nothing was played\n", file.c_str());
            return 2;
        }
    }
    std::vector<Item> items = ShopItems(error);
    if (!error.empty()) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    // mkdtemp writes the folder's final name over the six X characters, so it needs a writable
    // string, which then serves as the path.
    std::string pattern = (fs::temp_directory_path(ec) / "sniper-balance-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "sniper: cannot make a folder for the seeds' data under %s\n",
                     fs::temp_directory_path(ec).c_str());
        return 2;
    }
    const fs::path folder = pattern;
    // Starts no more workers than there are seeds, and at least one, as hardware_concurrency may
    // return 0. Ten seeds on 16 cores give 10 workers, with --jobs 4 they give 4.
    const int jobs = std::max(
        1, std::min(o.seeds,
                    o.jobs > 0 ? o.jobs : static_cast<int>(std::thread::hardware_concurrency())));
    // Sized before the threads start and not resized while they run, so each worker can fill the
    // slot of its seed without a lock.
    std::vector<SeedRun> runs(static_cast<size_t>(o.seeds));
    std::atomic<int> next{0}, seedsDone{0};
    std::vector<std::atomic<int>> reached(static_cast<size_t>(o.seeds));
    std::atomic<int> progressTotal{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < jobs; ++w) {
        // Captures by reference, so the workers have to be joined before any of these locals goes
        // away.
        workers.emplace_back([&] {
            // fetch_add gives each index to one worker only, and a worker that is done early takes
            // the next. Index 0 plays seed 1.
            for (int i; (i = next.fetch_add(1)) < o.seeds;) {
                const unsigned seed = static_cast<unsigned>(i + 1);
                runs[static_cast<size_t>(i)] = RunSeed(global, o, seed, folder, [&](const Play& p) {
                    if (!p.won) return;
                    // Adds just the step since this seed's last win: with 3 stored, winning
                    // mission 4 adds 1. Lost plays return above and do not move the bar.
                    const int before = reached[static_cast<size_t>(i)].exchange(p.level);
                    progressTotal += std::max(0, std::min(p.level, o.missions) - before);
                });
                // A seed that gave up counts its missions as done, so the bar reaches its end.
                progressTotal +=
                    o.missions - std::min(o.missions, reached[static_cast<size_t>(i)].load());
                // Comes last, once the seed's slot is filled and its share of the bar is complete,
                // because the loop below stops drawing when this count reaches the number of
                // seeds.
                ++seedsDone;
            }
        });
    }
    Progress progress(o.seeds * o.missions);
    // The main thread does all the drawing, so the workers never write to the terminal.
    while (seedsDone.load() < o.seeds) {
        progress.Show(progressTotal.load(), seedsDone.load(), o.seeds);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The runs are read without a lock from here on, which is only right once every worker has
    // ended.
    for (std::thread& t : workers)
        t.join();
    progress.Clear();
    // The error files go as well; their last lines are already in `runs`. With the error code
    // passed in, a folder that cannot be removed does not throw and the report is still printed.
    fs::remove_all(folder, ec);

    int code = 0;
    for (const SeedRun& run : runs) {
        if (run.exitCode == 0) continue;
        if (run.exitCode == 1) {
            // The game-time cap: a mission that never ended. Its campaign stops there, as a
            // player stuck would give up; the report counts what it played.
            std::fprintf(stderr, "sniper: seed %u: %s\n", run.seed, run.error.c_str());
            continue;
        }
        std::fprintf(stderr, "sniper: seed %u stopped (exit %d) after %zu missions played%s%s\n",
                     run.seed, run.exitCode, run.plays.size(), run.error.empty() ? "" : ": ",
                     run.error.c_str());
        // Only noted, not returned: the missions this seed did play and the other seeds still make
        // a report.
        code = 1;
    }
    const std::vector<Row> rows = RowsOf(runs, o.missions);
    FillBuyable(items, runs);
    PrintTable(o, rows, items);
    // A report that cannot be written turns the code into 3, even over a failed seed's 1, and the
    // chart is still tried when the JSON fails.
    if (!o.json.empty() && !WriteFile(o.json, ReportJson(o, rows, items, runs).dump(1) + "\n"))
        code = 3;
    if (!o.svg.empty() && !WriteFile(o.svg, ReportSvg(o, rows))) code = 3;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("sniper: %s of %s, skill %s, in %.1f s wall on %s at once\n",
                Count(o.seeds, "seed", "seeds").c_str(),
                Count(o.missions, "mission", "missions").c_str(), o.skill.c_str(), wall,
                Count(jobs, "process", "processes").c_str());
    return code;
}

// Has to live as long as the program: the parser writes into it, and the code stored in `run`
// reads it after the parse.
BalanceOptions g_balance;

// Constructing this object puts the command into the registry. The lambda is only stored at that
// point and adds the options when it is called with the parser's root.
Registrar reg("balance", [](CLI::App& root, const GlobalOptions& options,
                            std::function<int()>& run) {
    CLI::App* cmd = root.add_subcommand(
        "balance",
        "play the campaign with the bot over several seeds and report how hard each "
        "mission was");
    cmd->add_option("--skill", g_balance.skill, "how well the bot plays: novice, average or expert")
        ->type_name("S")
        ->check(OneOf({"novice", "average", "expert"}))
        ->capture_default_str();
    cmd->add_option("--seeds", g_balance.seeds, "campaigns to play, seeds 1 to N")
        ->type_name("N")
        ->check(WholeNumber(1, 10000))
        ->capture_default_str();
    cmd->add_option("--missions", g_balance.missions, "missions of the campaign to play")
        ->type_name("M")
        ->check(WholeNumber(1, 10000))
        ->capture_default_str();
    cmd->add_option("--attempts", g_balance.attempts,
                    "a seed's campaign stops once one mission was lost this many times in a row")
        ->type_name("A")
        ->check(WholeNumber(1, 1000))
        ->capture_default_str();
    // No default is captured here: 0 only means that none was given and lies outside the accepted
    // 1 to 1024, so the description says in words what happens then.
    cmd->add_option("--jobs", g_balance.jobs, "campaigns played at once (default: one per core)")
        ->type_name("J")
        ->check(WholeNumber(1, 1024));
    cmd->add_option("--json", g_balance.json, "write the report as JSON to this file")
        ->type_name("FILE");
    cmd->add_option("--svg", g_balance.svg,
                    "write a chart of first-try win rate and health left to this file")
        ->type_name("FILE");
    cmd->footer(
        "Each seed plays the campaign in order on a fresh data folder, each mission again after a "
        "loss, so every mission starts from the store a player arriving there would have. "
        "Exit codes: 0 report written, 1 a seed's program failed (named on stderr), 2 the "
        "command cannot start (a report file that cannot be written among the reasons), 3 a "
        "report file could not be written at the end.");
    // Choosing the command only stores the work in `run`. Nothing is played until that is called,
    // and `options` is held by reference, so it must still exist by then.
    cmd->callback(
        [&options, &run] { run = [&options] { return RunBalance(options, g_balance); }; });
});

}  // namespace
}  // namespace app
