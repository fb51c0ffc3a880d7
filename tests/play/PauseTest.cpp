#include "harness/GameHarness.h"

#include "content/Overlays.h"
#include "engine/UiLayout.h"
#include "platform/PointerInput.h"
#include "play/GameManager.h"
#include "play/GameOver.h"
#include "play/PauseMenu.h"
#include "vocab/Tags.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

/// A stage with its ball in play.
struct InPlay
{
    GameHarness game{{.stage = 1}};
    InPlay()
    {
        game.autopilot = true;
        game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6);
        game.RunFor(1.0);
    }
    PauseMenu& pause() { return game.Component<PauseMenu>("PauseMenu"); }
    Vector3 BallAt() { return game.WithTag(Tags::Ball).at(0)->transform().position(); }
};

/// Everything of the stage that moves with the game.
struct Snapshot
{
    double time;
    Vector3 ball;
    std::string timer;
    int routines;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(InPlay& s)
{
    return {s.game.Time(), s.BallAt(), s.game.Label("timer"),
            static_cast<int>(s.game.engine().RunningRoutineNames().size())};
}

TEST(Pause, TheOverlayHoldsEverythingUntilResumedAndACountInFollows)
{
    InPlay s;
    s.game.Click("PauseBtn");
    EXPECT_TRUE(s.game.Pressable("ResumeBtn"));
    EXPECT_TRUE(s.game.Pressable("PauseTitleBtn"));
    const Snapshot paused = Take(s);
    s.game.RunFor(5.0);
    EXPECT_EQ(Take(s), paused) << "nothing advances under the overlay";
    EXPECT_EQ(s.game.engine().clock().timeScale, 1.0f) << "a pause is not a time scale";

    s.game.Click("ResumeBtn");
    EXPECT_FALSE(s.game.Find("PausePanel"));
    EXPECT_EQ(s.game.SoundCount("countDown"), 2) << "the stage's own countdown, then the count-in";
    // The count-in: each number for its step, the field still until the last one is gone.
    const struct
    {
        double at;
        const char* shown;
    } counts[] = {{0.05, "3"},
                  {PauseMenu::kCountStep - 0.05, "3"},
                  {PauseMenu::kCountStep + 0.05, "2"},
                  {2 * PauseMenu::kCountStep + 0.05, "1"},
                  {3 * PauseMenu::kCountStep - 0.05, "1"}};
    double ran = 0;
    for (const auto& c : counts) {
        s.game.RunFor(c.at - ran);
        ran = c.at;
        EXPECT_EQ(s.game.Label("PauseCountNumber"), c.shown) << c.at;
        EXPECT_EQ(Take(s), paused) << c.at;
    }
    s.game.RunFor(0.1);
    EXPECT_FALSE(s.game.Find("PauseCount"));
    EXPECT_EQ(s.pause().state(), PauseMenu::State::Playing);
    s.game.RunFor(0.2);
    EXPECT_GT(s.game.Time(), paused.time);
    EXPECT_NE(s.BallAt().y, paused.ball.y);
}

TEST(Pause, TheBackKeyPausesResumesAndPausesAgainDuringTheCountIn)
{
    InPlay s;
    ASSERT_TRUE(OnBackKey(s.game.engine()));
    EXPECT_EQ(s.pause().state(), PauseMenu::State::Paused);
    EXPECT_TRUE(s.game.Find("PausePanel"));
    ASSERT_TRUE(OnBackKey(s.game.engine()));
    EXPECT_EQ(s.pause().state(), PauseMenu::State::CountingIn);
    s.game.RunFor(PauseMenu::kCountStep);
    ASSERT_TRUE(OnBackKey(s.game.engine()));
    EXPECT_EQ(s.pause().state(), PauseMenu::State::Paused);
    EXPECT_FALSE(s.game.Find("PauseCount"));
    EXPECT_TRUE(s.game.engine().held());
}

TEST(Pause, TheBackgroundOpensTheOverlayAndComingBackLeavesItUpForResume)
{
    for (bool overlayFirst : {false, true}) {
        SCOPED_TRACE(overlayFirst);
        InPlay s;
        if (overlayFirst)
            s.game.Click("PauseBtn");
        const Snapshot before = Take(s);
        OnInFront(s.game.engine(), false);
        EXPECT_EQ(s.pause().state(), PauseMenu::State::Paused);
        EXPECT_TRUE(s.game.Pressable("ResumeBtn")) << "a still picture that shows why";
        s.game.RunFor(2.0);
        OnInFront(s.game.engine(), true);
        s.game.RunFor(2.0);
        EXPECT_EQ(Take(s), before);
        EXPECT_EQ(s.pause().state(), PauseMenu::State::Paused);
        s.game.Click("ResumeBtn");
        EXPECT_EQ(s.pause().state(), PauseMenu::State::CountingIn) << "a ball in play: the count-in, as ever";
        s.game.RunFor(3 * PauseMenu::kCountStep + 0.1);
        EXPECT_FALSE(s.game.engine().held());
    }
}

/// The centre text as the player sees it: hidden, or its words.
std::string Centre(const GameHarness& g)
{
    return g.Find("timerText") ? g.Label("timerText") : "(hidden)";
}

TEST(Pause, BeforeTheBallIsInPlayResumeGoesOnIntoTheStagesOwnCountdown)
{
    // The stage's own countdown and the retry after a lost ball are counts of their own: no count-in after them.
    const struct
    {
        bool loseBall;
        double pauseAfter;  ///< seconds after the scene started, or after the ball was lost
        const char* centre; ///< what the centre text reads when the pause comes
        bool background;    ///< the pause is the window going to the background
    } cases[] = {
        {false, 1.5, "3", false}, {false, 4.5, "Go!", true}, {true, 1.5, "Retry", false}, {true, 2.5, "Start!", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centre);
        // The store and services are the process's own: one game at a time.
        auto reach = [&](GameHarness& g) {
            if (c.loseBall) {
                g.autopilot = true;
                ASSERT_TRUE(g.RunUntil([&] { return g.Count(Tags::Ball) == 1; }, 6));
                g.Component<GameOver>(ObjectNames::WallBottom).OnCollisionEnter(Collision{*g.WithTag(Tags::Ball)[0]});
                g.autopilot = false;
            }
            g.RunFor(c.pauseAfter);
            ASSERT_EQ(Centre(g), c.centre);
        };
        constexpr int kFrames = 4 * 60; // past the end of the centre text
        std::vector<std::pair<double, std::string>> unpaused;
        {
            GameHarness plain{{.stage = 1}};
            reach(plain);
            for (int frame = 0; frame < kFrames; ++frame) {
                unpaused.emplace_back(plain.Time(), Centre(plain));
                plain.RunFrames(1);
            }
        }
        GameHarness game{{.stage = 1}};
        reach(game);
        const int counts = game.SoundCount("countDown");
        if (c.background)
            OnInFront(game.engine(), false);
        else
            game.Click("PauseBtn");
        game.RunFor(1.0);
        if (c.background)
            OnInFront(game.engine(), true);
        game.Click("ResumeBtn");
        EXPECT_FALSE(game.engine().held());
        EXPECT_FALSE(game.Find("PauseCount"));
        EXPECT_EQ(game.SoundCount("countDown"), counts) << "one countdown, not two in a row";
        // From here on the game runs as if it had never been paused, frame for frame.
        for (int frame = 0; frame < kFrames; ++frame) {
            ASSERT_NEAR(game.Time(), unpaused[frame].first, 1e-6);
            ASSERT_EQ(Centre(game), unpaused[frame].second) << frame;
            game.RunFrames(1);
        }
        EXPECT_EQ(Centre(game), "(hidden)") << "the ball is back in play";
    }
}

TEST(Pause, TitleFromTheOverlayLeavesTheRunAndTheHoldBehind)
{
    InPlay s;
    s.game.Write(Keys::ClearStageNon, 4);
    s.game.Click("PauseBtn");
    s.game.Click("PauseTitleBtn");
    s.game.RunFrames(1);
    EXPECT_EQ(s.game.engine().activeScene(), SceneNames::Title);
    EXPECT_FALSE(s.game.engine().held());
    EXPECT_EQ(s.game.Read(Keys::ClearStageNon), 0);
    const double t = s.game.Time();
    s.game.RunFor(0.5);
    EXPECT_GT(s.game.Time(), t);
}

TEST(Pause, OnceTheStageHasEndedThereIsNothingToPause)
{
    GameHarness game{{.stage = 1, .lives = 1}};
    game.autopilot = true;
    ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
    ASSERT_TRUE(game.Pressable("PauseBtn"));
    game.Component<GameOver>(ObjectNames::WallBottom).OnCollisionEnter(Collision{*game.WithTag(Tags::Ball)[0]});
    game.RunFrames(2);
    EXPECT_FALSE(game.Pressable("PauseBtn"));
    OnBackKey(game.engine());
    OnInFront(game.engine(), false);
    EXPECT_FALSE(game.engine().held());
    EXPECT_FALSE(game.Find("PausePanel"));
}

TEST(Pause, WhileTheItemPanelIsOpenTheControlIsGreyAndATouchOnItDoesNothing)
{
    InPlay s;
    s.game.autopilot = false;
    s.game.Click("Item_Button");
    // A second finger on the control in the frame the panel opened, before it greys.
    s.game.Click("PauseBtn");
    s.game.RunFrames(1);
    EXPECT_FALSE(s.game.Find("PausePanel"));
    EXPECT_FALSE(s.game.Pressable("PauseBtn"));
    EXPECT_TRUE(s.game.Find("PauseBtn")) << "still in its place, greyed";

    UiLayout layout;
    layout.Build(s.game.engine());
    const UiNode* node = layout.Find(s.game.Get("PauseBtn").handle());
    ASSERT_TRUE(node);
    const float x = node->rect.x + node->rect.width / 2, y = node->rect.y + node->rect.height / 2;
    PointerInput input;
    input.Down(x, y, layout);
    input.Up(x, y, layout, s.game.engine());
    s.game.RunFrames(2);
    EXPECT_FALSE(s.game.Find("PausePanel"));
    EXPECT_EQ(s.pause().state(), PauseMenu::State::Playing);
    EXPECT_FALSE(s.game.engine().held());

    // The back key closes the panel, as ever, and the control comes back with the game.
    ASSERT_TRUE(OnBackKey(s.game.engine()));
    s.game.RunFrames(1);
    EXPECT_FALSE(s.game.Find("Item_Panel"));
    EXPECT_FALSE(s.game.Find("PausePanel"));
    EXPECT_TRUE(s.game.Pressable("PauseBtn"));
    s.game.Click("PauseBtn");
    EXPECT_TRUE(s.game.Find("PausePanel"));
}

TEST(LeaveQuestion, OnTheMenuTheKeyFirstClosesAnOpenScreen)
{
    for (const char* opener : {"BuyItemBtn", "BoostBtn", "ItemPosBtn", "GameInfoBtn"}) {
        SCOPED_TRACE(opener);
        GameHarness game{{.scene = SceneNames::Menu}};
        game.RunFrames(2);
        game.Click("MenuToggle");
        game.RunFrames(1);
        game.Click(opener);
        game.RunFrames(1);
        ASSERT_TRUE(game.Find("BuyItemScreen") || game.Find("ItemPoss") || game.Find("GameDes"));
        ASSERT_TRUE(OnBackKey(game.engine()));
        game.RunFrames(1);
        EXPECT_FALSE(game.Find("BuyItemScreen") || game.Find("ItemPoss") || game.Find("GameDes"));
        EXPECT_FALSE(game.Find("LeavePanel")) << "back, not away";
    }
}

TEST(LeaveQuestion, EverySceneOutsideAStageAsksBeforeTheGameIsLeft)
{
    for (const char* scene : {SceneNames::Title, SceneNames::Menu, SceneNames::Complete}) {
        SCOPED_TRACE(scene);
        GameHarness game{{.scene = scene}};
        game.RunFrames(2);
        EXPECT_FALSE(game.Find("LeavePanel"));
        ASSERT_TRUE(OnBackKey(game.engine()));
        EXPECT_TRUE(game.Pressable("LeaveYes"));
        ASSERT_TRUE(OnBackKey(game.engine())) << "the key again takes the question back";
        EXPECT_FALSE(game.Find("LeavePanel"));
        OnBackKey(game.engine());
        game.Click("LeaveNo");
        EXPECT_FALSE(game.Find("LeavePanel"));
        EXPECT_FALSE(game.engine().quitRequested());
        OnBackKey(game.engine());
        game.Click("LeaveYes");
        EXPECT_TRUE(game.engine().quitRequested());
    }
}

} // namespace
