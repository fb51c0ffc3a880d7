// An Arabic reader's screens read from the right; the playfield does not turn.
#include "harness/GameHarness.h"

#include "engine/UiLayout.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HarnessOptions InLanguage(int lan, HarnessOptions o)
{
    o.store.push_back({Keys::TestLan, 1});
    o.store.push_back({Keys::Lan, lan});
    return o;
}

float MiddleX(GameHarness& game, const std::string& name)
{
    UiLayout layout;
    layout.Build(game.engine());
    const UiNode* node = layout.Find(game.Get(name).handle());
    EXPECT_NE(node, nullptr) << name << " is not laid out";
    return node ? node->rect.x + node->rect.width / 2 : 0;
}

/// Names from the first thing read to the last, left to right in English.
void ExpectReadingOrder(GameHarness& game, bool rightToLeft, const std::vector<std::string>& names)
{
    for (size_t i = 1; i < names.size(); ++i) {
        const float before = MiddleX(game, names[i - 1]), after = MiddleX(game, names[i]);
        EXPECT_EQ(rightToLeft, before > after) << names[i - 1] << " and " << names[i];
    }
}

constexpr int kEnglish = 1, kArabic = 6;

TEST(RightToLeft, TheShopRowsAndTheMenuButtonsReadFromTheRightInArabic)
{
    for (int lan : {kEnglish, kArabic}) {
        const bool rtl = lan == kArabic;
        GameHarness game{InLanguage(lan, {.scene = "menu", .store = {{Keys::Coin, 5000}}})};
        game.RunFrames(1);
        ExpectReadingOrder(game, rtl, {"Stage1", "Stage2"});
        game.Click("MenuToggle");
        game.RunFrames(1);
        ExpectReadingOrder(game, rtl, {"BuyItemBtn Icon", "BuyItemBtn Text"});
        ExpectReadingOrder(game, rtl, {"CoinIcon", "CoinText"});
        game.Click("BuyItemBtn");
        game.RunFrames(1);
        ExpectReadingOrder(game, rtl, {"LongRow Icon", "LongRow Name", "LongBuyBtn"});
        ExpectReadingOrder(game, rtl, {"longLevelText", "longCoinText", "LongBuyBtn"});
        EXPECT_EQ(game.Get("LongRow Name").GetComponent<Text>()->align, rtl ? TextAlign::Right : TextAlign::Left);
    }
}

TEST(RightToLeft, TheEndPanelAndTheItemPanelTurnButNotTheField)
{
    float englishSlider = 0, englishItemButton = 0;
    for (int lan : {kEnglish, kArabic}) {
        const bool rtl = lan == kArabic;
        GameHarness game{InLanguage(lan, {.stage = 3, .store = {{Keys::Long_Qua, 1}}})};
        game.autopilot = true;
        game.RunFor(5.5);
        const float slider = MiddleX(game, "Slider"), itemButton = MiddleX(game, "Item_Button");
        if (!rtl) {
            englishSlider = slider;
            englishItemButton = itemButton;
        } else {
            EXPECT_EQ(slider, englishSlider);
            EXPECT_EQ(itemButton, englishItemButton);
        }
        game.Click("Item_Button");
        game.RunFrames(1);
        ExpectReadingOrder(game, rtl, {"Long_Btn Name", "Long_Q", "Long_Btn"});
        game.Click("Item_Close");
        game.RunFrames(2);

        for (GameObject* block : game.Get("Blocks_level3").children())
            game.engine().Destroy(*block);
        ASSERT_TRUE(game.RunUntil([&] { return game.Pressable("ITemBuyBtn"); }, 20));
        ExpectReadingOrder(game, rtl, {"Title_Button", "ITemBuyBtn"});
        ASSERT_TRUE(game.RunUntil([&] { return game.Find("coinCaption Text"); }, 10));
        ExpectReadingOrder(game, rtl, {"coinCaption Icon", "coinCaption Text"});
    }
}

} // namespace
