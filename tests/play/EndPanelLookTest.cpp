// How the end panel comes on: its entrance, the boss it names, and its
// shorter form after a game over. Its steps and timings are EndPanelTest's.
#include "enemies/EnemyFixture.h"
#include "harness/GameHarness.h"

#include "engine/UiLayout.h"
#include "play/EndPanelLook.h"
#include "play/GameOver.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace enemytest;

// The tests bring a stage to its end by killing its boss, destroying its blocks or losing the last
// ball, then look at the panel that results. Entrance gives the last animation the panel's
// animator was told to play, which tells the delayed entrance after a boss from the immediate one.
// Placed gives the rectangle an element gets on screen, for the checks on spacing. The end takes a
// frame or two to reach the panel, so frames are run before either is read.
std::string_view Entrance(GameHarness& game)
{
    return game.Get("GOPanel").GetComponent<Animator>()->Last();
}

// The layout is built anew on each call, so it reflects the panel as it is now, and the rectangle
// is returned by value because the layout goes away with the call. An element without a node gives
// a default Rect.
Rect Placed(GameHarness& game, const std::string& name)
{
    UiLayout layout;
    layout.Build(game.engine());
    const UiNode* node = layout.Find(game.Get(name).handle());
    return node ? node->rect : Rect{};
}

TEST(EndPanelLook, ABossStagesClearNamesTheBossAndComesOnAfterItsEnd)
{
    struct Case
    {
        int stage;
        std::vector<const char*> kills; ///< in order, the main body last
        const char* line;
    };
    const Case cases[] = {
        {10, {"BOSS1"}, "Ember Warden defeated!"},
        {40, {"BOSS5"}, "Azure Hive defeated!"},
        {50, {"BOSS4_sub1", "BOSS4_sub2", "BOSS4_main"}, "Twin-Guard Overlord defeated!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // The progress kept is one stage short, such as 9 for stage 10, so the boss stage is the
        // next one to be cleared.
        GameHarness game{{.stage = c.stage, .store = {{Keys::CLEAR, c.stage - 1}}}};
        RunUntilTime(game, 5.6);
        for (const char* enemy : c.kills) {
            Kill(game, enemy);
            // Each death gets its own frame before the next part is hit, which matters on stage
            // 50, where two guards go before the main body.
            game.RunFrames(1);
        }
        game.RunFrames(1);
        ASSERT_TRUE(game.Find("GOPanel"));
        EXPECT_EQ(Entrance(game), EndPanelLook::kEnterAfterBoss);
        ASSERT_TRUE(game.Find("BossBeaten"));
        EXPECT_EQ(game.Label("BossBeaten"), c.line);
    }
}

TEST(EndPanelLook, AnyOtherEndComesOnAtOnceAndNamesNoBoss)
{
    GameHarness clear{{.stage = 4}};
    clear.RunFor(5);
    for (GameObject* block : clear.Get("Blocks_level4").children())
        clear.engine().Destroy(*block);
    clear.RunFrames(2);
    ASSERT_TRUE(clear.Find("GOPanel"));
    EXPECT_EQ(Entrance(clear), EndPanelLook::kEnter);
    // FindAny also returns objects that are switched off, so this says the line does not exist at
    // all. On the lost boss stage below it exists but stays hidden, which is why FindAny succeeds
    // there and Find does not.
    EXPECT_FALSE(clear.FindAny("BossBeaten")) << "only the boss stages have the line";

    // Lost on a boss stage: the boss is not beaten.
    GameHarness lost{{.stage = 20, .lives = 1}};
    lost.RunUntil([&] { return lost.Count("ball") == 1; }, 6);
    lost.RunFrames(1);
    lost.Component<GameOver>("Wall Bottom").OnCollisionEnter(Collision{*lost.WithTag("ball")[0]});
    lost.RunFrames(1);
    ASSERT_TRUE(lost.Find("GOPanel"));
    EXPECT_EQ(Entrance(lost), EndPanelLook::kEnter);
    ASSERT_TRUE(lost.FindAny("BossBeaten"));
    EXPECT_FALSE(lost.Find("BossBeaten"));
}

TEST(EndPanelLook, AGameOverPanelHoldsItsMessageAndButtonsWithNoEmptyMiddle)
{
    GameHarness game{{.stage = 2, .lives = 1}};
    game.RunUntil([&] { return game.Count("ball") == 1; }, 6);
    const auto* built = game.Get("GOPanel").GetComponent<RectTransform>();
    // Taken before the game is lost, because the panel is made shorter when the game over shows
    // it.
    const float clearHeight = built->offsetMax.y - built->offsetMin.y;
    game.RunFrames(1);
    game.Component<GameOver>("Wall Bottom").OnCollisionEnter(Collision{*game.WithTag("ball")[0]});
    game.RunFrames(1);
    const Rect panel = Placed(game, "GOPanel");
    const Rect message = Placed(game, "GameClearMessage");
    const Rect con = Placed(game, "Con_Button");
    const Rect title = Placed(game, "Title_Button");
    EXPECT_LT(panel.height, clearHeight * 0.75f);
    // `y` is the lower edge and grows upward, so each element must start at or above the panel's
    // bottom and end at or below its top.
    for (const Rect& r : {message, con, title}) {
        EXPECT_GE(r.y, panel.y);
        EXPECT_LE(r.y + r.height, panel.y + panel.height);
    }
    EXPECT_GT(message.y, con.y + con.height);
    EXPECT_GT(con.y, title.y + title.height);
    // As much room above the message's letters as below the lowest button.
    const float above = panel.y + panel.height - (message.y + message.height);
    const float below = title.y - panel.y;
    // The two margins need only be close: 100 above and 150 below would pass, 100 and 160 would
    // not.
    EXPECT_LT(std::abs(above - below), 60);
    EXPECT_EQ(game.Get("GOPanel").GetComponent<Image>()->wellTop, 0) << "no tally, no well for one";
}

} // namespace
