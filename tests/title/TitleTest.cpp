#include "content/TextTable.h"
#include "harness/GameHarness.h"
#include "services/AnalyticsManager.h"
#include "store/Keys.h"
#include "title/GetBonus.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const std::string kPlacement = "Rewarded_Android";

bool Shown(const GameHarness& game, const std::string& name)
{
    return game.Find(name) != nullptr;
}

/// Runs frames until the play button is pressable, checking on every frame
/// that the loading label shows exactly while it is not. Seconds waited, or -1.
double WaitForPlay(GameHarness& game, double maxSeconds, const std::function<void(double)>& onFrame = {})
{
    const double start = game.Time();
    for (int frame = 0; frame < maxSeconds * 60; ++frame) {
        if (onFrame)
            onFrame(game.Time() - start);
        game.RunFrames(1);
        const bool pressable = game.Pressable("PlayButton");
        EXPECT_EQ(Shown(game, "LoadingText"), !pressable) << "at " << game.Time();
        if (pressable)
            return game.Time() - start;
    }
    return -1;
}

TEST(PlayButton, BecomesPressableAtTheEarliestOfVideoLoadedFiveSecondsOrNoNetwork)
{
    {
        // The video loads after 2 s.
        GameHarness game{{.scene = "title"}};
        ASSERT_EQ(game.ads.initializeCalls.size(), 1u);
        const double waited = WaitForPlay(game, 6, [&](double t) {
            if (t >= 2.0 && game.ads.loads.empty()) {
                game.ads.initListener->OnInitializationComplete();
                ASSERT_EQ(game.ads.loads, std::vector<std::string>{kPlacement});
                game.ads.loadListener->OnAdLoaded(kPlacement);
            }
        });
        EXPECT_NEAR(waited, 2.0, 0.05);
    }
    {
        // The service never answers, or answers for another placement: 5 s.
        GameHarness game{{.scene = "title"}};
        game.ads.initListener->OnInitializationFailed("INTERNAL_ERROR", "no network");
        EXPECT_TRUE(game.Logged("初期化失敗"));
        const double waited = WaitForPlay(game, 6, [&](double t) {
            if (t >= 1.0 && game.ads.loads.empty()) {
                game.ads.initListener->OnInitializationComplete();
                game.ads.loadListener->OnAdLoaded("Interstitial_Android");
                game.ads.loadListener->OnAdFailedToLoad(kPlacement, "TIMEOUT", "slow");
            }
        });
        EXPECT_NEAR(waited, 5.0, 0.05);
        EXPECT_TRUE(game.Logged("ロード失敗TIMEOUT"));
    }
    {
        // No network: pressable on the first frame, with the offline notice.
        GameHarness game{{.scene = "title"}};
        game.device.internet = false;
        EXPECT_NEAR(WaitForPlay(game, 1), 0.0, 0.02);
        EXPECT_TRUE(Shown(game, "NetText"));
        game.device.internet = true;
        game.RunFrames(1);
        EXPECT_FALSE(Shown(game, "NetText"));
    }
}

TEST(PlayButton, InitialisesTheServiceOnceARunAndLaterTitlesOnlyLoad)
{
    GameHarness game{{.scene = "title", .store = {{Keys::LastDay, 1}}}};
    game.RunFor(5);
    game.Click("PlayButton");
    game.RunFrames(1);
    ASSERT_EQ(game.engine().activeScene(), "menu");
    game.engine().LoadSceneNow("title");
    game.RunFrames(1);
    EXPECT_EQ(game.ads.initializeCalls.size(), 1u);
    EXPECT_EQ(game.ads.loads, std::vector<std::string>{kPlacement});
    EXPECT_TRUE(game.Logged("Initialize1"));
    EXPECT_TRUE(game.Logged("Initialize2"));
}

struct PressCase
{
    const char* what;
    int lastDay; ///< stored "LastDay", 0 for none
    int today;
    bool online;
    bool bonus; ///< the panel opens instead of the menu
};

TEST(PlayButton, OpensTheBonusOnceADayOnlineAndResetsTheRunKeysEitherWay)
{
    const PressCase cases[] = {
        {"first run ever", 0, 7, true, true},         {"a new day", 6, 7, true, true},
        {"the same day again", 7, 7, true, false},    {"the same day of a later month", 5, 5, true, false},
        {"offline on a new day", 6, 7, false, false},
    };
    for (const auto& c : cases) {
        GameHarness game{{.scene = "title",
                          .store = {{Keys::IsGameClear, 1},
                                    {Keys::IsGameOver, 1},
                                    {Keys::ClearStageNon, 1},
                                    {Keys::Meteo, 1},
                                    {Keys::PlayerLife, 5}}}};
        if (c.lastDay)
            game.Write(Keys::LastDay, c.lastDay);
        game.device.dayOfMonth = c.today;
        game.device.internet = c.online;
        game.engine().LoadSceneNow("title"); // the day is read when the title is made
        game.RunFor(5);
        const int clicks = game.SoundCount("btnSound");
        game.Click("PlayButton");
        game.RunFrames(1);
        EXPECT_EQ(game.SoundCount("btnSound"), clicks + 1) << c.what;
        EXPECT_EQ(game.engine().activeScene(), c.bonus ? "title" : "menu") << c.what;
        if (c.bonus) {
            EXPECT_TRUE(Shown(game, "BonusPanel")) << c.what;
            EXPECT_FALSE(Shown(game, "PlayButton")) << c.what;
            EXPECT_FALSE(Shown(game, "SettingButton")) << c.what;
            EXPECT_EQ(game.Read(Keys::LastDay), c.today) << c.what;
        } else {
            EXPECT_EQ(game.Read(Keys::LastDay), c.lastDay) << c.what;
        }
        for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::ClearStageNon, Keys::Meteo})
            EXPECT_EQ(game.Read(key, -1), 0) << c.what << " " << key;
        EXPECT_EQ(game.Read(Keys::PlayerLife), 2) << c.what;
    }
}

TEST(PlayButton, AnOfflinePressLeavesTheBonusForTheNextOnlinePressThatDay)
{
    GameHarness game{{.scene = "title"}};
    game.device.dayOfMonth = 12;
    game.device.internet = false;
    game.engine().LoadSceneNow("title");
    game.RunFrames(1);
    game.Click("PlayButton");
    game.RunFrames(1);
    ASSERT_EQ(game.engine().activeScene(), "menu");
    game.device.internet = true;
    game.engine().LoadSceneNow("title");
    game.RunFor(5);
    game.Click("PlayButton");
    game.RunFrames(1);
    EXPECT_TRUE(Shown(game, "BonusPanel"));
    EXPECT_EQ(game.Read(Keys::LastDay), 12);
}

/// A title with the bonus panel open (day 3, never offered before).
void OpenBonus(GameHarness& game)
{
    game.device.dayOfMonth = 3;
    game.engine().LoadSceneNow("title");
    game.RunFor(5);
    game.Click("PlayButton");
    game.RunFrames(1);
}

long long Digits(const std::string& label)
{
    std::string digits;
    for (char c : label)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}

TEST(GetBonus, PaysTheAmountShownForAWatchedVideoAndGoesToTheMenu)
{
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
        GameHarness game{{.scene = "title", .seed = seed, .store = {{Keys::Coin, 1234}}}};
        OpenBonus(game);
        ASSERT_TRUE(Shown(game, "BonusPanel"));
        EXPECT_FALSE(game.Pressable("VideoButton")); // until the video has loaded
        ASSERT_FALSE(game.ads.loads.empty());
        EXPECT_EQ(game.ads.loads.back(), kPlacement);
        game.ads.loadListener->OnAdLoaded(kPlacement);
        ASSERT_TRUE(game.Pressable("VideoButton"));
        const long long shown = Digits(game.Label("BonusText"));
        game.Click("VideoButton");
        ASSERT_EQ(game.ads.shows, std::vector<std::string>{kPlacement});
        game.ads.showListener->OnShowComplete("Interstitial_Android", "COMPLETED"); // not ours: ignored
        EXPECT_EQ(game.Read(Keys::Coin), 1234);
        game.ads.showListener->OnShowComplete(kPlacement, "COMPLETED");
        EXPECT_EQ(game.Read(Keys::Coin), 1234 + shown) << seed;
        EXPECT_EQ(game.ads.loads.back(), kPlacement); // loaded again for the menu's bonus
        game.RunFrames(1);
        EXPECT_EQ(game.engine().activeScene(), "menu");
        const auto events = game.Events();
        EXPECT_EQ(std::count(events.begin(), events.end(), AnalyticsManager::EVENT_AD_REWARD_GET), 1);
    }
}

TEST(GetBonus, AVideoNotWatchedToTheEndPaysNothingAndThePanelStays)
{
    for (const char* state : {"SKIPPED", "UNKNOWN"}) {
        GameHarness game{{.scene = "title", .store = {{Keys::Coin, 50}}}};
        OpenBonus(game);
        game.ads.loadListener->OnAdLoaded(kPlacement);
        game.Click("VideoButton");
        game.ads.showListener->OnShowComplete(kPlacement, state);
        game.RunFrames(2);
        EXPECT_EQ(game.Read(Keys::Coin), 50) << state;
        EXPECT_EQ(game.engine().activeScene(), "title") << state;
        EXPECT_TRUE(Shown(game, "BonusPanel")) << state;
        EXPECT_TRUE(game.Logged("The ad did not finish due to an error.")) << state;
        const auto events = game.Events();
        EXPECT_EQ(std::count(events.begin(), events.end(), AnalyticsManager::EVENT_AD_REWARD_CANCEL), 1) << state;
        // The panel's other way on: the menu, without coins.
        game.Click("NoThanksButton");
        game.RunFrames(1);
        EXPECT_EQ(game.engine().activeScene(), "menu") << state;
        EXPECT_EQ(game.Read(Keys::Coin), 50) << state;
    }
}

TEST(GetBonus, TheAmountGroupsItsDigitsTheWayTheTextLanguageDoes)
{
    const struct
    {
        int lan; ///< chosen language, -1 for the device's
        const char* device;
        const char* separator;
    } cases[] = {
        {-1, "en-US", ","}, {-1, "ja", ","}, {2, "en", "\xC2\xA0"}, {5, "en", "."}, {7, "en", "."}, {-1, "fr", ","},
    };
    for (const auto& c : cases) {
        GameHarness game{{.scene = ""}};
        if (c.lan >= 0) {
            game.Write(Keys::TestLan, 1);
            game.Write(Keys::Lan, c.lan);
        }
        game.device.language = c.device;
        OpenBonus(game);
        const std::string shown = game.Label("BonusText");
        const std::string digits = std::to_string(game.Component<GetBonus>("VideoButton").bonus);
        // Latin digits, one separator before the last three.
        EXPECT_EQ(shown, digits.substr(0, digits.size() - 3) + c.separator + digits.substr(digits.size() - 3))
            << c.device << " " << c.lan;
    }
}

TEST(GetBonus, ABalanceNearTheTopSaturatesInsteadOfWrapping)
{
    GameHarness game{{.scene = "title", .store = {{Keys::Coin, 2147483000}}}};
    OpenBonus(game);
    game.ads.loadListener->OnAdLoaded(kPlacement);
    game.Click("VideoButton");
    game.ads.showListener->OnShowComplete(kPlacement, "COMPLETED");
    EXPECT_EQ(game.Read(Keys::Coin), 2147483647);
}

TEST(GetBonus, TheTenAmountsComeWithTheirChances)
{
    GameHarness game{{.scene = "title", .seed = 42}};
    OpenBonus(game);
    auto& bonus = game.Component<GetBonus>("VideoButton");
    const std::map<int, double> chance = {
        {5000, 1 / 5.0},   {6000, 1 / 5.0},   {7000, 1 / 5.0},    {8000, 1 / 5.0},    {9000, 1 / 15.0},
        {10000, 1 / 15.0}, {50000, 1 / 45.0}, {100000, 1 / 45.0}, {200000, 1 / 90.0}, {300000, 1 / 90.0},
    };
    constexpr int kDraws = 180000;
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        bonus.Bonus();
        ++seen[bonus.bonus];
    }
    for (const auto& [amount, count] : seen)
        EXPECT_TRUE(chance.contains(amount)) << amount;
    for (const auto& [amount, p] : chance) {
        // Five standard deviations either way: a wrong branch shifts a share by far more.
        const double expected = kDraws * p;
        const double sigma = std::sqrt(kDraws * p * (1 - p));
        EXPECT_NEAR(seen[amount], expected, 5 * sigma) << amount;
    }
}

} // namespace
