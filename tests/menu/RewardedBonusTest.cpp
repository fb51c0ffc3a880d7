// The menu's rewarded video and its coin bonus.
#include "engine/Random.h"
#include "menu/AdBtn.h"
#include "menu/MenuFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

/// A seed whose first bonus draw gives `amount`.
uint64_t SeedFor(int amount)
{
    // Each seed gets a fresh engine, so the bonus compared is the first draw that seed can give
    // and nothing carries over from the seed before.
    for (uint64_t seed = 1; seed < 100000; ++seed) {
        Engine probe({}, seed);
        auto& ad = probe.CreateObject("probe").AddComponent<AdBtn>();
        ad.Bonus();
        if (ad.bonus == amount)
            return seed;
    }
    // The search starts at 1, so 0 can stand for "no seed found"; a caller must rule it out before
    // seeding with the result.
    return 0;
}

TEST(RewardedBonus, TheButtonWaitsForItsVideoToLoad)
{
    GameHarness game{MenuAt()};
    game.RunFrames(1);
    game.Click("MenuToggle");
    game.RunFrames(1);
    EXPECT_EQ(game.ads.loads, std::vector<std::string>{"Rewarded_Android"});
    EXPECT_FALSE(game.Pressable("AdBtn"));
    // Neither another placement's load nor a failure of our own may enable the button, and after
    // that failure a late load still has to.
    game.ads.loadListener->OnAdLoaded("Interstitial_Android");
    EXPECT_FALSE(game.Pressable("AdBtn"));
    game.ads.loadListener->OnAdFailedToLoad("Rewarded_Android", "NO_FILL", "none");
    EXPECT_FALSE(game.Pressable("AdBtn"));
    game.ads.loadListener->OnAdLoaded("Rewarded_Android");
    EXPECT_TRUE(game.Pressable("AdBtn"));
}

TEST(RewardedBonus, AWatchedVideoPaysCountsUpAndDisablesTheButton)
{
    const uint64_t seed = SeedFor(20000);
    ASSERT_NE(seed, 0u);
    GameHarness game{MenuAt({{Keys::Coin, 5000}})};
    game.RunFrames(1);
    OpenMenu(game);
    const std::string captionBefore = game.Label("AdText");
    game.Click("AdBtn");
    EXPECT_EQ(game.SoundCount("btnSound"), 1) << "the video button itself plays no sound";
    ASSERT_EQ(game.ads.shows, std::vector<std::string>{"Rewarded_Android"});

    // A skipped video pays nothing and leaves the button as it was.
    game.ads.showListener->OnShowComplete("Rewarded_Android", "SKIPPED");
    EXPECT_EQ(game.Read(Keys::Coin), 5000);
    EXPECT_EQ(game.Label("AdText"), captionBefore);
    EXPECT_TRUE(game.Logged(AdBtn::kDidNotFinish));
    EXPECT_TRUE(game.Pressable("AdBtn"));
    // Another placement's answer is not ours.
    game.ads.showListener->OnShowComplete("Interstitial_Android", "COMPLETED");
    EXPECT_EQ(game.Read(Keys::Coin), 5000);

    // Reseeding directly before the completed video makes its bonus the first draw of this seed,
    // which SeedFor found to be 20000. A draw in between would shift the amount.
    game.engine().random().Seed(seed);
    game.ads.showListener->OnShowComplete("Rewarded_Android", "COMPLETED");
    // The full sum, 5000 + 20000, is stored at once; only the label takes time to climb.
    EXPECT_EQ(game.Read(Keys::Coin), 25000);
    EXPECT_EQ(game.Label("AdText"), "Coin 20,000Get!!");
    EXPECT_EQ(game.SoundCount("coin"), 1);
    EXPECT_FALSE(game.Pressable("AdBtn"));
    EXPECT_EQ(game.Events(), (std::vector<std::string>{"app_open", "ad_reward_cancel", "ad_reward_get"}));

    // The label is sampled once a frame for a little longer than the count lasts. Commas have to
    // go first, because std::stol stops at one and would read "5,300" as 5.
    std::vector<long> shown;
    const double t0 = game.Time();
    while (game.Time() - t0 < 1.2) {
        game.RunFrames(1);
        shown.push_back(std::stol([&] {
            std::string s = game.Label("CoinText");
            std::erase(s, ',');
            return s;
        }()));
    }
    EXPECT_GT(shown.front(), 5000);
    EXPECT_LT(shown.front(), 6000);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_EQ(shown.back(), 25000);
    // Half way through, about half way up.
    EXPECT_NEAR(static_cast<double>(shown[29]), 15000, 700);
    EXPECT_FALSE(game.Pressable("AdBtn"));
}

TEST(RewardedBonus, TheBonusStopsAtTheLargestBalance)
{
    // Only 3647 coins fit below the 32-bit limit and the smallest bonus is 10000, so the cap is
    // reached whatever is drawn and no seed is needed.
    GameHarness game{MenuAt({{Keys::Coin, 2147480000}})};
    game.RunFrames(1);
    OpenMenu(game);
    game.Click("AdBtn");
    game.ads.showListener->OnShowComplete("Rewarded_Android", "COMPLETED");
    EXPECT_EQ(game.Read(Keys::Coin), 2147483647);
    game.RunFor(1.1);
    EXPECT_EQ(game.Label("CoinText"), "2,147,483,647");
}

TEST(RewardedBonus, TheDrawFollowsTheTableOfChances)
{
    Engine engine({}, 7);
    auto& ad = engine.CreateObject("AdBtn").AddComponent<AdBtn>();
    // The chances add up to 1: 4/5 + 2/15 + 2/45 + 2/90.
    const std::map<int, double> chances = {{10000, 1.0 / 5},   {20000, 1.0 / 5},  {30000, 1.0 / 5},  {40000, 1.0 / 5},
                                           {50000, 1.0 / 15},  {70000, 1.0 / 15}, {90000, 1.0 / 45}, {100000, 1.0 / 45},
                                           {200000, 1.0 / 90}, {300000, 1.0 / 90}};
    constexpr int kDraws = 90000;
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        ad.Bonus();
        // An amount outside the table must end the test here, since the sum below walks the table
        // and would not notice it.
        ASSERT_TRUE(chances.count(ad.bonus)) << ad.bonus;
        ++seen[ad.bonus];
    }
    double chiSquare = 0;
    for (auto [amount, p] : chances) {
        // An amount that was not drawn is inserted by seen[] as 0 and so still counts against the
        // fit. For 10000 coins 18000 draws are expected with a deviation of 120, which allows 600
        // either way.
        const double expected = p * kDraws, observed = seen[amount];
        chiSquare += (observed - expected) * (observed - expected) / expected;
        // Each bucket within five standard deviations, too many or too few.
        EXPECT_NEAR(observed, expected, 5 * std::sqrt(expected * (1 - p))) << amount;
    }
    // Nine degrees of freedom: 27.9 is the 0.1 % point.
    EXPECT_LT(chiSquare, 27.9);
}

} // namespace
