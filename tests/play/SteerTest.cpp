// Steering from anywhere below the blocks: a drag moves the paddle by the
// finger's travel; taps, buttons and what lies above the blocks keep their ways.
#include "engine/Ui.h"
#include "engine/UiLayout.h"
#include "harness/GameHarness.h"
#include "platform/PointerInput.h"
#include "play/GameOver.h"
#include "play/PauseMenu.h"
#include "vocab/Tags.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

// As the front end sets it: the blocks' grid ends 853 canvas units up, 23.4 world units fill 1920.
constexpr PointerInput::SteerField kField{.top = 853, .valuePerUnit = 23.4f / 1920};

struct Touch
{
    const char* what;
    float x, y;
    float dx;   ///< the finger's travel
    bool moves; ///< the paddle follows it
};

TEST(SteerAnywhere, ADragBelowTheBlocksMovesThePaddleByTheFingersTravelAndNothingElseDoes)
{
    GameHarness game{{.stage = 1}};
    game.RunFor(5.5);
    ASSERT_TRUE(game.Find("Slider"));
    const Touch touches[] = {
        {"the first touch, on the open field", 200, 600, 150, true},
        {"just above the strip", 540, 240, -260, true},
        {"on the strip, far from the handle", 60, 90, 100, true},
        {"a tap", 700, 500, 0, true},
        {"above the blocks", 540, 1400, 150, false},
        {"on a button", 0, 0, 10, false}, // the pause control, placed below
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.what);
        UiLayout layout;
        layout.Build(game.engine());
        float x = t.x, y = t.y;
        if (t.x == 0) {
            const UiNode* node = layout.Find(game.Get("PauseBtn").handle());
            ASSERT_TRUE(node);
            x = node->rect.x + node->rect.width / 2;
            y = node->rect.y + node->rect.height / 2;
        }
        auto& paddle = game.Get("Player").transform();
        const float before = paddle.position().x;
        PointerInput input;
        input.SetSteerField(kField);
        input.Down(x, y, layout);
        game.RunFrames(1);
        EXPECT_FLOAT_EQ(paddle.position().x, before) << "never a jump to the touch";
        input.Move(x + t.dx / 2, y, layout);
        input.Move(x + t.dx, y, layout);
        input.Up(x + t.dx, y, layout, game.engine());
        game.RunFrames(1);
        EXPECT_NEAR(paddle.position().x, before + (t.moves ? t.dx * kField.valuePerUnit : 0), 1e-4f);
    }
    EXPECT_TRUE(game.Find("PausePanel")) << "the button kept its touch";
}

TEST(SteerAnywhere, APanelOverTheFieldKeepsItFromSteering)
{
    GameHarness game{{.stage = 1}};
    game.RunFor(5.5);
    game.Click("PauseBtn");
    UiLayout layout;
    layout.Build(game.engine());
    const float before = game.Component<Slider>("Slider").value();
    PointerInput input;
    input.SetSteerField(kField);
    input.Down(300, 500, layout);
    input.Move(500, 500, layout);
    input.Up(500, 500, layout, game.engine());
    EXPECT_EQ(game.Component<Slider>("Slider").value(), before);
}

TEST(DragHint, AFirstStageOneShowsItOverTheCountdownUntilTheFirstDragAndNeverAgain)
{
    GameHarness game{{.stage = 1}};
    game.RunFor(2.5);
    EXPECT_TRUE(game.Find("DragHint"));
    EXPECT_EQ(game.Label("timerText"), "2") << "over the start countdown, which keeps its times";
    game.RunFor(4.0);
    ASSERT_TRUE(game.Find("DragHint")) << "until the first drag, not until the ball";
    EXPECT_EQ(game.Read(Keys::DragHintSeen), 0);

    UiLayout layout;
    layout.Build(game.engine());
    PointerInput input;
    input.SetSteerField(kField);
    input.Down(300, 500, layout);
    game.RunFrames(1);
    EXPECT_TRUE(game.Find("DragHint")) << "a touch is not yet a drag";
    input.Move(380, 500, layout);
    input.Up(380, 500, layout, game.engine());
    game.RunFrames(1);
    EXPECT_FALSE(game.Find("DragHint"));
    EXPECT_EQ(game.Read(Keys::DragHintSeen), 1);

    game.engine().LoadSceneNow("Play");
    game.RunFor(2.5);
    EXPECT_FALSE(game.Find("DragHint")) << "once only";
}

TEST(DragHint, StepsAsideWhileAPanelIsOverTheFieldAndComesBackUndragged)
{
    const struct
    {
        const char* open;
        const char* close;
        const char* panel;
    } panels[] = {{"Item_Button", "Item_Close", "Item_Panel"}, {"PauseBtn", "ResumeBtn", "PausePanel"}};
    GameHarness game{{.stage = 1}};
    game.RunFor(5.5); // the item button is up
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        ASSERT_TRUE(game.Find("DragHint"));
        game.Click(p.open);
        game.RunFrames(1);
        ASSERT_TRUE(game.Find(p.panel));
        EXPECT_FALSE(game.Find("DragHint"));
        game.RunFor(1.0);
        EXPECT_FALSE(game.Find("DragHint"));
        game.Click(p.close);
        game.RunFor(3 * PauseMenu::kCountStep + 0.1); // past a count-in
        EXPECT_TRUE(game.Find("DragHint")) << "not dragged yet";
    }
    // The end panel has the screen for good.
    ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
    game.Write(Keys::PlayerLife, 1);
    game.Component<GameOver>(ObjectNames::WallBottom).OnCollisionEnter(Collision{*game.WithTag(Tags::Ball).at(0)});
    ASSERT_TRUE(game.RunUntil([&] { return game.Find("GOPanel") != nullptr; }, 5));
    game.RunFrames(1);
    EXPECT_FALSE(game.Find("DragHint"));
    EXPECT_EQ(game.Read(Keys::DragHintSeen), 0);
}

TEST(DragHint, OtherStagesShowNone)
{
    GameHarness game{{.stage = 2}};
    game.RunFor(2.5);
    EXPECT_FALSE(game.Find("DragHint"));
}

} // namespace
