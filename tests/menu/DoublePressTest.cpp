// Two fingers on one button, or a press sent twice, in the same frame: the
// button acts once, so no reward is paid twice and no stage is skipped.
#include "menu/AdBtn.h"
#include "menu/MenuFixture.h"
#include "play/PanelManager.h"
#include "title/GetBonus.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string kPlacement = "Rewarded_Android";

/// The provider answers every show it was asked for, and then once more, as a faulty one might.
void CompleteEveryShow(GameHarness& game)
{
    for (size_t i = 0; i <= game.ads.shows.size(); ++i)
        game.ads.showListener->OnShowComplete(kPlacement, "COMPLETED");
}

TEST(DoublePress, ASecondPressInTheSameFrameChangesNothing)
{
    struct Case
    {
        const char* name;
        HarnessOptions options;
        std::function<void(GameHarness&)> reach; ///< until the button is pressable
        const char* button;
        std::function<void(GameHarness&)> check; ///< after the presses and two more frames
    };
    const Case cases[] = {
        {"menu video", MenuAt({{Keys::Coin, 1000}}),
         [](GameHarness& game) {
             game.RunFrames(1);
             OpenMenu(game);
         },
         "AdBtn",
         [](GameHarness& game) {
             EXPECT_EQ(game.ads.shows.size(), 1u);
             CompleteEveryShow(game);
             EXPECT_EQ(game.Read(Keys::Coin), 1000 + game.Component<AdBtn>("AdBtn").bonus);
             EXPECT_EQ(game.SoundCount("coin"), 1);
         }},
        {"daily bonus video",
         {.scene = "title", .store = {{Keys::Coin, 1000}}},
         [](GameHarness& game) {
             game.device.dayOfMonth = 3;
             game.RunFor(5);
             game.Click("PlayButton");
             game.RunFrames(1);
             game.ads.loadListener->OnAdLoaded(kPlacement);
         },
         "VideoButton",
         [](GameHarness& game) {
             EXPECT_EQ(game.ads.shows.size(), 1u);
             const int bonus = game.Component<GetBonus>("VideoButton").bonus;
             CompleteEveryShow(game);
             EXPECT_EQ(game.Read(Keys::Coin), 1000 + bonus);
             game.RunFrames(1);
             EXPECT_EQ(game.engine().activeScene(), "menu");
         }},
        {"menu next stage", MenuAt({{Keys::IsGameClear, 1}, {Keys::StageLevel, 3}, {Keys::CLEAR, 3}}),
         [](GameHarness& game) { game.RunFrames(1); }, "PlayGameBtn",
         [](GameHarness& game) {
             EXPECT_EQ(game.engine().activeScene(), "Play");
             EXPECT_EQ(game.Read(Keys::StageLevel), 4);
         }},
        {"end panel next stage",
         {.stage = 1, .lives = 4},
         [](GameHarness& game) {
             game.RunFor(5.0);
             game.Write(Keys::IsGameClear, 1);
             game.Component<PanelManager>("PanelScript").Stopgame();
             ASSERT_TRUE(game.RunUntil([&] { return game.Pressable("Con_Button"); }, 8));
         },
         "Con_Button",
         [](GameHarness& game) {
             EXPECT_EQ(game.engine().activeScene(), "Play");
             EXPECT_EQ(game.Read(Keys::StageLevel), 2);
             EXPECT_EQ(game.Read(Keys::PlayerLife), 4) << "the lives carry over to the next stage";
         }},
    };
    for (const Case& c : cases)
        for (int presses : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", presses: " + std::to_string(presses));
            GameHarness game{c.options};
            c.reach(game);
            ASSERT_TRUE(game.Pressable(c.button));
            for (int i = 0; i < presses; ++i)
                game.Click(c.button);
            game.RunFrames(2);
            c.check(game);
        }
}

} // namespace
