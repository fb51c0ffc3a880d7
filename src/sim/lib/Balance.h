#pragma once
#include "sim/lib/StageRun.h"

#include <string>
#include <vector>

/// What the runs of one stage over many seeds add up to.
struct StageBalance
{
    int stage = 0;
    int runs = 0;
    int clears = 0;
    int gameOvers = 0;
    int timeouts = 0;
    double medianClearTime = 0; ///< stage timer at the clear, over the clears
    double fastestClear = 0;
    double slowestClear = 0;
    double meanBallsLost = 0; ///< over every run
    double medianCoins = 0;   ///< coins earned, over the clears
};

std::vector<StageBalance> Summarise(const std::vector<StageSummary>& runs);
/// A Markdown table, one row per stage.
std::string BalanceTable(const std::vector<StageBalance>& rows);
