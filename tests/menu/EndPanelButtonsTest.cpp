// The ways out of a stage's end panel and out of the end roll.
#include "harness/GameHarness.h"
#include "play/PanelManager.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

TEST(EndPanelButtons, TitleEndsTheRunAndItemShopKeepsTheClear)
{
    struct Case
    {
        const char* name;
        int isGameClear;
        const char* press;
        const char* scene;
        std::vector<std::pair<const char*, int>> after;
    };
    const Case cases[] = {
        {"title after a clear",
         1,
         "Title_Button",
         "title",
         {{Keys::IsGameClear, 0}, {Keys::IsGameOver, 0}, {Keys::ClearStageNon, 0}, {Keys::Meteo, 0}}},
        {"title after a game over",
         0,
         "Title_Button",
         "title",
         {{Keys::IsGameClear, 0}, {Keys::IsGameOver, 0}, {Keys::ClearStageNon, 0}, {Keys::Meteo, 0}}},
        {"item shop after a clear",
         1,
         "ITemBuyBtn",
         "menu",
         {{Keys::IsGameClear, 1}, {Keys::IsGameOver, 0}, {Keys::ClearStageNon, 3}, {Keys::Meteo, 1}}},
    };
    for (const Case& c : cases) {
        GameHarness game{{.stage = 35, .lives = 1}};
        game.RunFor(5.0);
        game.Write(Keys::IsGameClear, c.isGameClear);
        game.Write(Keys::IsGameOver, 1 - c.isGameClear);
        game.Write(Keys::ClearStageNon, 3);
        game.Write(Keys::Meteo, 1);
        game.Component<PanelManager>("PanelScript").Stopgame();
        ASSERT_TRUE(game.RunUntil([&] { return game.Pressable(c.press); }, 8)) << c.name;
        const int sounds = game.SoundCount("btnSound");
        game.Click(c.press);
        EXPECT_EQ(game.SoundCount("btnSound"), sounds + 1) << c.name;
        for (auto [key, value] : c.after)
            EXPECT_EQ(game.Read(key), value) << c.name << ": " << key;
        game.RunFrames(2);
        EXPECT_EQ(game.engine().activeScene(), c.scene) << c.name;
        if (std::string(c.scene) == "menu") {
            EXPECT_TRUE(game.Find("PlayGameBtn")) << "the menu opens in after-clear mode";
        }
    }
}

TEST(EndPanelButtons, TheEndRollsTitleButtonEndsTheRun)
{
    GameHarness game{{.scene = "Complete", .store = {{Keys::IsGameClear, 1}, {Keys::ClearStageNon, 50}}}};
    ASSERT_TRUE(game.RunUntil([&] { return game.Pressable("TitleButton"); }, 42));
    game.Click("TitleButton");
    EXPECT_EQ(game.SoundCount("btnSound"), 1);
    EXPECT_EQ(game.Read(Keys::IsGameClear), 0);
    EXPECT_EQ(game.Read(Keys::ClearStageNon), 0);
    game.RunFrames(2);
    EXPECT_EQ(game.engine().activeScene(), "title");
}

} // namespace
