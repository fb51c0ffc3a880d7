// What the player is shown around a reward: the shop rows' notes, the note
// after a purchase, the daily bonus counted into the menu's balance, and the
// item panel's way to the shop.
#include "content/Overlays.h"
#include "harness/GameHarness.h"
#include "menu/CoinArrival.h"
#include "menu/MenuFixture.h"
#include "menu/ShopToast.h"
#include "vocab/Tags.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void OpenShop(GameHarness& game, const char* shopButton)
{
    game.RunFrames(1);
    OpenMenu(game);
    game.Click(shopButton);
    game.RunFrames(1);
}

TEST(ShopRowNotes, SayWhatIsOwnedAndWhatTheNextLevelGives)
{
    struct Case
    {
        const char* language;
        const char* screen;
        const char* key;
        int value;
        const char* row;
        const char* note;
    };
    const Case cases[] = {
        {"en", "BuyItemBtn", Keys::Long_Qua, 3, "LongRow", "Owned: 3"},
        {"en", "BuyItemBtn", Keys::HP_Qua, 0, "HP", "Owned: 0"},
        // The periods run 0.2 s ticks from the effects' own table; the shots count volleys times their width.
        {"en", "BoostBtn", Keys::LongLevel, 1, "LongRow", "3.0 s \u2192 3.2 s"},
        {"en", "BoostBtn", Keys::UpLevel, 9, "SpeedUpRow", "6.0 s \u2192 8.0 s"},
        {"en", "BoostBtn", Keys::DwLevel, 10, "SpeedDownRow", "8.0 s (top level)"},
        {"en", "BoostBtn", Keys::BuLevel, 1, "ShotsRow", "6 \u2192 8 shots"},
        {"en", "BoostBtn", Keys::BuLevel, 8, "ShotsRow", "20 \u2192 48 shots"},
        {"en", "BoostBtn", Keys::BuLevel, 10, "ShotsRow", "80 shots (top level)"},
        {"ru", "BoostBtn", Keys::LongLevel, 6, "LongRow", "4,0 \u0441 \u2192 4,4 \u0441"},
        {"ja", "BoostBtn", Keys::BuLevel, 9, "ShotsRow", "48 \u2192 80\u767a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.row + " " + c.key + "=" + std::to_string(c.value));
        GameHarness game{MenuAt({{c.key, c.value}})};
        game.device.language = c.language;
        OpenShop(game, c.screen);
        EXPECT_EQ(game.Label(std::string(c.row) + " Note"), c.note);
    }
}

TEST(ShopToast, EachPurchaseSaysWhatWasBoughtAndTheRowFollows)
{
    GameHarness game{MenuAt({{Keys::Coin, 5000}, {Keys::Bullet_Qua, 2}})};
    OpenShop(game, "BuyItemBtn");
    EXPECT_FALSE(game.Find("ShopToast")) << "nothing bought yet";
    game.Click("BulletBuyBtn");
    game.RunFrames(1);
    ASSERT_TRUE(game.Find("ShopToast"));
    EXPECT_EQ(game.Label("ShopToastText"), "Bought: SHOTS");
    EXPECT_EQ(game.Label("ShotsRow Note"), "Owned: 3");
    EXPECT_FALSE(game.Pressable("ShopToast")) << "it takes no touch";
    EXPECT_TRUE(game.Pressable("LongBuyBtn")) << "nor stands between a finger and the rows";
    game.RunFor(ShopToast::kShownSeconds + 0.1);
    EXPECT_FALSE(game.Find("ShopToast"));

    // Left at once and opened again later: the note of the earlier buy is gone.
    game.Click("LongBuyBtn");
    game.RunFrames(1);
    game.Click("MenuToggle");
    game.RunFor(ShopToast::kShownSeconds + 0.1);
    game.Click("MenuToggle");
    game.RunFrames(1);
    game.Click("BuyItemBtn");
    game.RunFrames(1);
    EXPECT_FALSE(game.Find("ShopToast"));

    // A level bought on the boost screen: the toast names the level reached and the note moves on.
    game.Click("MenuToggle");
    game.RunFrames(1);
    game.Click("MenuToggle");
    game.Click("BoostBtn");
    game.RunFrames(1);
    EXPECT_EQ(game.Label("SpeedUpRow Note"), "3.0 s \u2192 3.2 s");
    game.Click("SPUPBuyBtn");
    game.RunFrames(1);
    EXPECT_EQ(game.Label("ShopToastText"), "SPEED UP: now level 2!");
    EXPECT_EQ(game.Label("SpeedUpRow Note"), "3.2 s \u2192 3.4 s");
}

TEST(ShopToast, APressThatBuysNothingSaysNothing)
{
    // Enabled a frame ago, the coins gone since: the press charges nothing, so no toast.
    GameHarness game{MenuAt({{Keys::Coin, 500}})};
    OpenShop(game, "BuyItemBtn");
    game.Write(Keys::Coin, 499);
    game.Click("LongBuyBtn");
    game.RunFrames(1);
    EXPECT_EQ(game.Read(Keys::Long_Qua), 0);
    EXPECT_FALSE(game.Find("ShopToast"));
}

/// The daily bonus paid on the title (seeded amount), up to the frame the menu has started.
int PayDailyBonus(GameHarness& game)
{
    game.device.dayOfMonth = 3;
    game.engine().LoadSceneNow("title");
    game.RunFor(5);
    game.Click("PlayButton");
    game.RunFrames(1);
    game.ads.loadListener->OnAdLoaded("Rewarded_Android");
    game.Click("VideoButton");
    const int before = game.Read(Keys::Coin);
    game.ads.showListener->OnShowComplete("Rewarded_Android", "COMPLETED");
    game.RunFrames(2);
    EXPECT_EQ(game.engine().activeScene(), "menu");
    return game.Read(Keys::Coin) - before;
}

long long Digits(const std::string& label)
{
    std::string digits;
    for (char c : label)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}

TEST(DailyBonusArrival, ShowsPlusNAndCountsItIntoTheBalanceOnce)
{
    GameHarness game{{.scene = "title", .seed = 4, .store = {{Keys::Coin, 1000}}}};
    const int bonus = PayDailyBonus(game);
    ASSERT_GT(bonus, 0);
    ASSERT_TRUE(game.Find("CoinGain"));
    EXPECT_EQ(Digits(game.Label("CoinGainText")), bonus);
    EXPECT_EQ(game.Label("CoinGainText").front(), '+');
    // The balance starts near the old total and rises to the new one within the second, never past it.
    long long last = Digits(game.Label("CoinText"));
    EXPECT_LT(last, 1000 + bonus / 4);
    for (int frame = 0; frame < 70; ++frame) {
        game.RunFrames(1);
        const long long shown = Digits(game.Label("CoinText"));
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 1000 + bonus);
        last = shown;
    }
    EXPECT_EQ(last, 1000 + bonus);
    game.RunFor(CoinArrival::kStaySeconds);
    EXPECT_FALSE(game.Find("CoinGain"));
    // Shown once: the next visit of the menu just shows the balance.
    game.engine().LoadSceneNow("menu");
    game.RunFrames(2);
    EXPECT_FALSE(game.Find("CoinGain"));
    EXPECT_EQ(Digits(game.Label("CoinText")), 1000 + bonus);
}

TEST(DailyBonusArrival, GoingOnWithoutTheVideoShowsNoGain)
{
    GameHarness game{{.scene = "title", .store = {{Keys::Coin, 1000}}}};
    game.device.dayOfMonth = 3;
    game.engine().LoadSceneNow("title");
    game.RunFor(5);
    game.Click("PlayButton");
    game.RunFrames(1);
    game.Click("NoThanksButton");
    game.RunFrames(2);
    ASSERT_EQ(game.engine().activeScene(), "menu");
    EXPECT_FALSE(game.Find("CoinGain"));
    EXPECT_EQ(game.Label("CoinText"), "1,000");
}

TEST(DailyBonusPanel, DimsTheTitleBehindIt)
{
    GameHarness game{{.scene = "title"}};
    game.device.dayOfMonth = 3;
    game.engine().LoadSceneNow("title");
    game.RunFor(5);
    game.Click("PlayButton");
    game.RunFrames(1);
    ASSERT_TRUE(game.Find("BonusPanel"));
    EXPECT_TRUE(game.Find("title")) << "the title stays in sight";
    const auto& dim = game.Component<Image>("BonusPanel");
    EXPECT_GT(dim.color.a, 0.4f);
    EXPECT_LT(dim.color.a, 0.9f);
    EXPECT_TRUE(game.Pressable("NoThanksButton")) << "the offer itself stays on top";
}

TEST(ItemPanelShop, OnlyAnEmptyPanelOffersTheShopAndBackStillCloses)
{
    const struct
    {
        const char* key;
        int value;
        bool offered;
    } cases[] = {{Keys::Long_Qua, 0, true}, {Keys::HP_Qua, 1, false}, {Keys::AddBall_Qua, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
        GameHarness game{{.stage = 1, .store = {{c.key, c.value}}}};
        game.RunFor(5.5);
        game.Click("Item_Button");
        game.RunFrames(1);
        EXPECT_EQ(game.Pressable("Item_Shop"), c.offered);
        EXPECT_EQ(game.Find("Item_ShopNote") != nullptr, c.offered);
        EXPECT_TRUE(game.Pressable("Item_Close"));
        ASSERT_TRUE(OnBackKey(game.engine()));
        game.RunFrames(1);
        EXPECT_EQ(game.engine().activeScene(), SceneNames::Play) << "back closes the panel, it never goes shopping";
        EXPECT_FALSE(game.Find("Item_Panel"));
    }
}

TEST(ItemPanelShop, LeavesTheStageForTheShopScreen)
{
    GameHarness game{{.stage = 3, .store = {{Keys::Coin, 800}}}};
    game.RunFor(5.5);
    game.Click("Item_Button");
    game.RunFrames(1);
    game.Click("Item_Shop");
    game.RunFrames(6);
    ASSERT_EQ(game.engine().activeScene(), SceneNames::Menu);
    EXPECT_EQ(game.engine().clock().timeScale, 1.0f);
    ASSERT_TRUE(game.Find("BuyItemScreen"));
    EXPECT_EQ(game.Label("BuyItemScreen Title"), "SHOP");
    EXPECT_EQ(game.Label("longCoinText"), "500");
    EXPECT_TRUE(game.Pressable("LongBuyBtn"));
    EXPECT_EQ(game.Read(Keys::OpenShop), 0);
    // BACK goes where the shop's BACK always goes; a later visit opens on the stage list.
    game.Click("MenuToggle");
    game.RunFrames(1);
    EXPECT_TRUE(game.Find("ScrollView"));
    game.engine().LoadSceneNow(SceneNames::Menu);
    game.RunFrames(3);
    EXPECT_FALSE(game.Find("BuyItemScreen"));
    EXPECT_TRUE(game.Find("ScrollView"));
}

} // namespace
