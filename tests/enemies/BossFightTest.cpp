/*
 * Plays whole boss stages with a simulated player and measures how long they take. PlayBossStage
 * steers before each frame, then compares the enemies' hit points with those of the frame before
 * to date the hits, and returns a Fight. The enabled test holds the median time to a range, while
 * the disabled one prints the figures for tuning by hand.
 */
#include "enemies/EnemyFixture.h"

#include "store/Keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using namespace enemytest;

struct Fight
{
    double seconds = -1; ///< from the launch of the first ball to the clear; -1 when never cleared
    int livesLost = 0;
    std::map<std::string, std::vector<double>> hitTimes; ///< per enemy, since the launch
};

const std::map<int, std::vector<std::string>>& StageEnemies()
{
    static const std::map<int, std::vector<std::string>> enemies = {
        {10, {"BOSS1"}},
        {20, {"BOSS2"}},
        {30, {"BOSS3"}},
        {40, {"BOSS5", "PG1", "PG2", "PG3", "PG4", "PG5"}},
        {50, {"BOSS4_main", "BOSS4_sub1", "BOSS4_sub2"}},
    };
    return enemies;
}

/// Plays a boss stage with the autoplay, from the scene's hit points or from `override`.
Fight PlayBossStage(int stage, uint64_t seed, std::map<std::string, int> hp = {}, double limit = 600)
{
    GameHarness game{{.stage = stage, .lives = 99, .seed = seed}};
    // After this loop `hp` holds the starting value of each listed enemy, whether passed in or
    // read from the scene, and so can serve as the first state to compare with.
    for (auto& name : StageEnemies().at(stage)) {
        auto it = hp.find(name);
        if (it != hp.end())
            HitPointsOf(game, name).enemyHP = it->second;
        else
            hp[name] = HitPointsOf(game, name).enemyHP;
    }
    Autoplay player(game, static_cast<uint32_t>(seed));
    const double launch = 5 + 1.0 / 60;
    Fight f;
    std::map<std::string, int> last = hp;
    while (game.Time() < launch + limit && game.Read(Keys::IsGameClear) == 0) {
        player.Frame();
        game.RunFrames(1);
        for (auto& [name, v] : last) {
            GameObject* o = game.FindAny(name);
            // An enemy that is gone counts as zero, so the killing blow is recorded too. A fall
            // from 5 to 3 adds two entries with the same time, and `v`, a reference into `last`,
            // ends at 3 for the next frame.
            int now = o ? o->GetComponent<HitPoints>()->enemyHP : 0;
            for (; v > now; --v)
                f.hitTimes[name].push_back(game.Time() - launch);
        }
    }
    if (game.Read(Keys::IsGameClear) == 1)
        f.seconds = game.Time() - launch;
    f.livesLost = 99 - game.Read(Keys::PlayerLife);
    return f;
}

TEST(BossFight, APlayerWhoKeepsTheBallInPlayWinsInOneToThreeMinutes)
{
    for (auto& [stage, names] : StageEnemies()) {
        std::vector<double> times;
        for (uint64_t seed : {1, 2, 3})
            times.push_back(PlayBossStage(stage, seed, {}, 400).seconds);
        std::sort(times.begin(), times.end());
        // A fight not won gives -1 and sorts first, so a positive first entry means that all three
        // were won. The limits of 60 and 180 s apply to the middle one.
        EXPECT_GT(times[0], 0) << "stage " << stage << " not won in 400 s";
        EXPECT_GE(times[1], 60) << "stage " << stage;
        EXPECT_LE(times[1], 180) << "stage " << stage;
    }
}

/// The tuning run: eight fights per stage with the kill time of every enemy.
TEST(BossFight, DISABLED_Measure)
{
    for (auto& [stage, names] : StageEnemies()) {
        std::vector<double> times;
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            Fight f = PlayBossStage(stage, seed);
            times.push_back(f.seconds);
            std::printf("stage %d seed %llu: %.0f s, lives lost %d;", stage, static_cast<unsigned long long>(seed),
                        f.seconds, f.livesLost);
            for (auto& n : names)
                std::printf(" %s %zu hits%s", n.c_str(), f.hitTimes[n].size(),
                            f.hitTimes[n].empty() ? ""
                                                  : (" last@" + std::to_string(int(f.hitTimes[n].back()))).c_str());
            std::printf("\n");
        }
        std::sort(times.begin(), times.end());
        // With eight sorted times the median is the mean of the fourth and fifth; fights not won
        // enter as -1 and pull it down.
        std::printf("stage %d: median %.0f s, range %.0f..%.0f s\n", stage, (times[3] + times[4]) / 2, times.front(),
                    times.back());
    }
}

} // namespace
