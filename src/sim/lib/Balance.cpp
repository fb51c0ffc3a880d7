/*
 * Groups finished stage runs by stage number, reduces each group to counts, a mean and medians,
 * and prints the groups as a Markdown table. Summarise returns its rows in rising stage order, and
 * BalanceTable prints rows in the order it is given. Clear times and coins come from cleared runs
 * alone, while balls lost are averaged over all runs of the stage.
 */
#include "sim/lib/Balance.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Takes its own copy because it sorts. An even count averages the middle two, so 10, 20, 40, 50
// gives 30.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

std::vector<StageBalance> Summarise(const std::vector<StageSummary>& runs)
{
    // Holds pointers into runs, so the grouping copies no summaries.
    std::map<int, std::vector<const StageSummary*>> byStage;
    for (const StageSummary& s : runs)
        byStage[s.stage].push_back(&s);
    std::vector<StageBalance> out;
    for (auto& [stage, list] : byStage) {
        StageBalance b;
        b.stage = stage;
        b.runs = static_cast<int>(list.size());
        std::vector<double> times, coins;
        double lost = 0;
        for (const StageSummary* s : list) {
            lost += s->ballsLost;
            if (s->outcome == "clear") {
                ++b.clears;
                times.push_back(s->stageTime);
                coins.push_back(s->coinsEarned);
            } else if (s->outcome == "gameover") {
                ++b.gameOvers;
            } else {
                // Any outcome other than the two names above lands here.
                ++b.timeouts;
            }
        }
        // A stage enters the map only with a run, so the divisor is at least 1.
        b.meanBallsLost = lost / b.runs;
        b.medianClearTime = Median(times);
        b.medianCoins = Median(coins);
        if (!times.empty()) {
            b.fastestClear = *std::min_element(times.begin(), times.end());
            b.slowestClear = *std::max_element(times.begin(), times.end());
        }
        out.push_back(b);
    }
    return out;
}

std::string BalanceTable(const std::vector<StageBalance>& rows)
{
    std::string out = "| stage | clear rate | game over | time out | median clear time (s) | fastest-slowest (s) | "
                      "balls lost per run | median coins per clear |\n"
                      "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    char line[256];
    for (const StageBalance& b : rows) {
        const char* boss = b.stage % 10 == 0 ? " (boss)" : "";
        // Without a clear the medians are only zeros, so that row shows dashes. The rate is cut to
        // a whole number: 2 clears in 3 runs print 66%.
        if (b.clears > 0)
            std::snprintf(line, sizeof line, "| %d%s | %d%% | %d | %d | %.0f | %.0f-%.0f | %.1f | %.0f |\n", b.stage,
                          boss, 100 * b.clears / b.runs, b.gameOvers, b.timeouts, b.medianClearTime, b.fastestClear,
                          b.slowestClear, b.meanBallsLost, b.medianCoins);
        else
            std::snprintf(line, sizeof line, "| %d%s | 0%% | %d | %d | - | - | %.1f | - |\n", b.stage, boss,
                          b.gameOvers, b.timeouts, b.meanBallsLost);
        out += line;
    }
    return out;
}
