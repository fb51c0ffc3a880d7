#include "sim/lib/Balance.h"

#include <gtest/gtest.h>

namespace {

StageSummary Outcome(int stage, const char* outcome, double time, int lost, int coins)
{
    StageSummary s;
    s.stage = stage;
    s.outcome = outcome;
    s.stageTime = time;
    s.ballsLost = lost;
    s.coinsEarned = coins;
    return s;
}

TEST(Balance, RowsCountOutcomesAndTakeTimesAndCoinsFromTheClearsOnly)
{
    auto rows = Summarise({Outcome(10, "clear", 40, 1, 500), Outcome(3, "gameover", 90, 2, 10),
                           Outcome(10, "gameover", 20, 2, 0), Outcome(10, "clear", 60, 0, 700),
                           Outcome(10, "timeout", 600, 1, 6000), Outcome(10, "clear", 90, 0, 900)});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].stage, 3);
    EXPECT_EQ(rows[0].clears, 0);
    EXPECT_EQ(rows[0].gameOvers, 1);
    const StageBalance& boss = rows[1];
    EXPECT_EQ(boss.runs, 5);
    EXPECT_EQ(boss.clears, 3);
    EXPECT_EQ(boss.gameOvers, 1);
    EXPECT_EQ(boss.timeouts, 1);
    EXPECT_DOUBLE_EQ(boss.medianClearTime, 60);
    EXPECT_DOUBLE_EQ(boss.fastestClear, 40);
    EXPECT_DOUBLE_EQ(boss.slowestClear, 90);
    EXPECT_DOUBLE_EQ(boss.medianCoins, 700);
    EXPECT_DOUBLE_EQ(boss.meanBallsLost, 4.0 / 5);

    std::string table = BalanceTable(rows);
    EXPECT_NE(table.find("| 3 | 0% | 1 | 0 | - | - | 2.0 | - |"), std::string::npos) << table;
    EXPECT_NE(table.find("| 10 (boss) | 60% | 1 | 1 | 60 | 40-90 | 0.8 | 700 |"), std::string::npos) << table;
}

} // namespace
