// The shop screen in item mode and in boost mode.
#include "menu/BoostBtn.h"
#include "menu/BuyBtn.h"
#include "menu/MenuFixture.h"

#include <gtest/gtest.h>

namespace {

// One row of the shop: the name of its button object, the key that holds the stock, and the price
// in coins.
struct ItemRow
{
    const char* button;
    const char* stockKey;
    int price;
};
// Extra ball and life: prices chosen for this game (the other four agree with their labels).
const ItemRow kItemRows[] = {
    {"LongBuyBtn", Keys::Long_Qua, 500},        {"SPUPBuyBtn", Keys::SpUP_Qua, 500},
    {"SPDWBuyBtn", Keys::SpDW_Qua, 500},        {"BulletBuyBtn", Keys::Bullet_Qua, 1000},
    {"AddBallBuyBtn", Keys::AddBall_Qua, 1000}, {"HPBuyBtn", Keys::HP_Qua, 1500},
};

// The button picks the mode of the shared screen, "BuyItemBtn" for items and "BoostBtn" for
// levels. The closing frame lets the row buttons settle before a test asks whether they can be
// pressed.
void OpenShop(GameHarness& game, const char* shopButton)
{
    OpenMenu(game);
    game.Click(shopButton);
    game.RunFrames(1);
}

TEST(ItemShop, EachRowSellsOneItemForItsPriceWhileTheCoinsCoverIt)
{
    for (const ItemRow& row : kItemRows) {
        {
            // One coin less than the price is the nearest balance that must be refused; the second
            // game below holds the exact price, the nearest that must be accepted.
            GameHarness game{MenuAt({{Keys::Coin, row.price - 1}})};
            game.RunFrames(1);
            OpenShop(game, "BuyItemBtn");
            EXPECT_FALSE(game.Pressable(row.button)) << row.button << " one coin short";
        }
        // The balance is spent to exactly 0, so the button has to go dark a frame after the buy.
        // The stock starts at 41 to show that a large stock still grows, and the level is set only
        // to show that it stays.
        GameHarness game{MenuAt({{Keys::Coin, row.price}, {row.stockKey, 41}, {Keys::LongLevel, 4}})};
        game.RunFrames(1);
        OpenShop(game, "BuyItemBtn");
        ASSERT_TRUE(game.Pressable(row.button)) << row.button << " with exactly the price";
        game.Click(row.button);
        EXPECT_EQ(game.Read(Keys::Coin), 0) << row.button;
        EXPECT_EQ(game.Read(row.stockKey), 42) << row.button << ": no maximum stock";
        EXPECT_EQ(game.Read(Keys::LongLevel), 4) << row.button << ": item mode buys no level";
        EXPECT_EQ(game.Label("CoinText"), "0");
        EXPECT_EQ(game.SoundCount("okSound"), 1);
        game.RunFrames(1);
        EXPECT_FALSE(game.Pressable(row.button)) << row.button << " after the buy";
    }
}

TEST(ItemShop, APressTheCoinsNoLongerCoverDoesNothing)
{
    // 700 coins cover one item at 500 and leave 200, too little for another.
    GameHarness game{MenuAt({{Keys::Coin, 700}})};
    game.RunFrames(1);
    OpenShop(game, "BuyItemBtn");
    // Two presses in one frame, both while the button still shows as enabled.
    game.Click("LongBuyBtn");
    game.Click("LongBuyBtn");
    EXPECT_EQ(game.Read(Keys::Coin), 200);
    EXPECT_EQ(game.Read(Keys::Long_Qua), 1);
    EXPECT_EQ(game.SoundCount("okSound"), 1);

    // The same in boost mode: 200 coins buy level 1 to 2, never a second level in the frame.
    game.Click("MenuToggle");
    game.RunFrames(1); // a button answers one press a frame
    game.Click("MenuToggle");
    game.Click("BoostBtn");
    game.RunFrames(1);
    game.Click("SPUPBuyBtn");
    auto& up = game.Component<SPUPBuyBtn>("SPUPBuyBtn");
    // The handler is called directly because the button has already answered its one press this
    // frame. The first press left 0 coins, so the handler itself has to turn this one down.
    up.OnClick();
    EXPECT_EQ(game.Read(Keys::Coin), 0);
    EXPECT_EQ(game.Read(Keys::UpLevel), 2);
}

TEST(ItemShop, OpeningWritesLevelLabelsCaptionsAndPricesAfterTheBoostScreen)
{
    GameHarness game{MenuAt(
        {{Keys::Coin, 100000}, {Keys::LongLevel, 3}, {Keys::UpLevel, 3}, {Keys::DwLevel, 3}, {Keys::BuLevel, 3}})};
    game.RunFrames(1);
    // The boost screen goes first so that the shared labels hold its texts. At level 3 it asks 800
    // for the next level, and the item screen must replace that with the item's own price.
    OpenShop(game, "BoostBtn");
    EXPECT_EQ(game.Label("BuyItemScreen Title"), "BOOST") << "the shared screen says what it sells";
    EXPECT_FALSE(game.Find("AddBall"));
    EXPECT_FALSE(game.Find("HP"));
    game.Click("MenuToggle");
    game.RunFrames(1); // a button answers one press a frame
    game.Click("MenuToggle");
    game.Click("BuyItemBtn");
    // The long row writes its level without a space, "LEVEL3", unlike the other three rows.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"long", "LongBuyBtn", "LEVEL3"},
        {"up", "SPUPBuyBtn", "LEVEL 3"},
        {"dw", "SPDWBuyBtn", "LEVEL 3"},
        {"bu", "BulletBuyBtn", "LEVEL 3"},
    };
    const char* prices[] = {"500", "500", "500", "1000"};
    for (size_t i = 0; i < 4; ++i) {
        auto [prefix, button, level] = rows[i];
        EXPECT_EQ(game.Label(std::string(prefix) + "LevelText"), level);
        EXPECT_EQ(game.Label(std::string(prefix) + "CoinText"), prices[i]);
        EXPECT_EQ(game.Label(std::string(button) + " Text"), "BUY");
    }
    EXPECT_TRUE(game.Find("AddBall"));
    EXPECT_TRUE(game.Find("HP"));
    // The two mode keys exclude each other: opening one mode has to clear the key that the other
    // one left at 1.
    EXPECT_EQ(game.Read(Keys::Buy), 1);
    EXPECT_EQ(game.Read(Keys::Boost), 0);
    game.RunFrames(1);
    EXPECT_EQ(game.Label("BuyItemScreen Title"), "SHOP");
}

TEST(Boosts, EachLevelCostsItsPriceAndTheTopLevelHasNone)
{
    // The price doubles with each level, from 200 at level 1 to 200 * 256 = 51200 at level 9. The
    // entry at level - 1 pays for the step from level to level + 1.
    const int prices[] = {200, 400, 800, 1600, 3200, 6400, 12800, 25600, 51200};
    for (int level = 1; level <= 9; ++level) {
        const int price = prices[level - 1];
        GameHarness game{MenuAt({{Keys::Coin, price}, {Keys::DwLevel, level}})};
        game.RunFrames(1);
        OpenShop(game, "BoostBtn");
        EXPECT_EQ(game.Label("dwCoinText"), std::to_string(price)) << level;
        EXPECT_EQ(game.Label("dwLevelText"), "LEVEL " + std::to_string(level));
        EXPECT_EQ(game.Label("SPDWBuyBtn Text"), "LEVEL UP");
        ASSERT_TRUE(game.Pressable("SPDWBuyBtn")) << level;
        game.Click("SPDWBuyBtn");
        EXPECT_EQ(game.Read(Keys::DwLevel), level + 1);
        EXPECT_EQ(game.Read(Keys::Coin), 0);
        EXPECT_EQ(game.Read(Keys::SpDW_Qua), 0) << "boost mode buys no item";
        // A purchase writes the label with a colon, "LEVEL: 2", while opening the screen writes
        // "LEVEL 2" without one.
        EXPECT_EQ(game.Label("dwLevelText"), "LEVEL: " + std::to_string(level + 1));
        // After the buy the label shows the price of the next step, 400 once level 2 is reached.
        // At level 9 the array has no further entry, so the index is not evaluated and an empty
        // label is expected.
        EXPECT_EQ(game.Label("dwCoinText"), level == 9 ? "" : std::to_string(prices[level]));
        game.RunFrames(1);
        EXPECT_FALSE(game.Pressable("SPDWBuyBtn")) << level;
    }
    // Reopened at the top level: no price and no press, however rich.
    GameHarness game{MenuAt({{Keys::Coin, 1000000}, {Keys::BuLevel, 10}})};
    // With a million coins, only the level can be what keeps the button disabled.
    game.RunFrames(1);
    OpenShop(game, "BoostBtn");
    EXPECT_EQ(game.Label("buCoinText"), "");
    EXPECT_EQ(game.Label("buLevelText"), "LEVEL 10");
    EXPECT_FALSE(game.Pressable("BulletBuyBtn"));
    // No level was stored for this row, so it reads as level 1 with the first price.
    EXPECT_EQ(game.Label("longLevelText"), "LEVEL1");
    EXPECT_EQ(game.Label("longCoinText"), "200");
}

TEST(Boosts, TheResetSwitchPutsEveryLevelBackAtEachOpening)
{
    GameHarness game{MenuAt({{Keys::LongLevel, 7}, {Keys::UpLevel, 10}, {Keys::DwLevel, 2}, {Keys::BuLevel, 5}})};
    // The switch is set before the screen opens, since the reset happens as part of the opening.
    game.Component<BoostBtn>("BoostBtn").boostReset = 1;
    game.RunFrames(1);
    OpenShop(game, "BoostBtn");
    for (const char* key : {Keys::LongLevel, Keys::UpLevel, Keys::DwLevel, Keys::BuLevel})
        EXPECT_EQ(game.Read(key), 1) << key;
    // This row started at level 10, where no price is shown. "200" therefore proves that the
    // levels were reset before the labels were written.
    EXPECT_EQ(game.Label("upLevelText"), "LEVEL 1");
    EXPECT_EQ(game.Label("upCoinText"), "200");
}

} // namespace
