// The back key, screen by screen: the top-most open thing closes as its own
// button closes it; only a screen with nothing open asks before leaving.
#include "content/Overlays.h"
#include "content/Scenes.h"
#include "engine/UiLayout.h"
#include "harness/GameHarness.h"
#include "play/PauseMenu.h"
#include "store/Keys.h"
#include "vocab/Tags.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(BackKey, EveryRowNamesObjectsItsSceneHas)
{
    for (const BackStep& step : BackSteps()) {
        if (!step.scene || step.action != BackStep::Action::Press)
            continue;
        SCOPED_TRACE(std::string(step.scene) + " " + step.open);
        GameHarness game{{.scene = step.scene, .stage = std::string(step.scene) == SceneNames::Play ? 1 : 0}};
        game.RunFrames(1);
        EXPECT_TRUE(game.FindAny(step.open));
        ASSERT_TRUE(game.FindAny(step.press));
        EXPECT_TRUE(game.FindAny(step.press)->GetComponent<Button>());
    }
}

struct Case
{
    const char* what;
    HarnessOptions options;
    std::function<void(GameHarness&)> open;  ///< through the game's own buttons
    const char* shown;                       ///< shown once opened, gone after the key
    std::function<void(GameHarness&)> after; ///< what closing it as its button does
};

void OpenBonus(GameHarness& game)
{
    game.device.dayOfMonth = 9;
    game.device.internet = true;
    game.engine().LoadSceneNow(SceneNames::Title);
    game.RunFor(5);
    game.Click("PlayButton");
}

TEST(BackKey, TheTopMostOpenThingClosesAsItsOwnButtonWould)
{
    const Case cases[] = {
        {"settings",
         {.scene = SceneNames::Title},
         [](GameHarness& g) { g.Click("SettingButton"); },
         "SettingPanel",
         [](GameHarness& g) {
             EXPECT_EQ(g.engine().activeScene(), SceneNames::Title);
             EXPECT_FALSE(g.Find("ConfirmButton")) << "as its OK closes it";
         }},
        {"bonus panel",
         {.scene = SceneNames::Title},
         OpenBonus,
         "BonusPanel",
         [](GameHarness& g) { EXPECT_EQ(g.engine().activeScene(), SceneNames::Menu) << "on, as NO THANKS goes"; }},
        {"review prompt",
         {.scene = SceneNames::Menu,
          .store = {{Keys::ReviewCount, 4}},
          .scenes = [](Engine& e) { RegisterGameScenes(e, {.store = "https://store.example/b", .privacy = {}}); }},
         [](GameHarness&) {},
         "ReviewPanel",
         [](GameHarness& g) {
             EXPECT_EQ(g.engine().activeScene(), SceneNames::Menu);
             EXPECT_FALSE(g.Find("ReviewBackdrop")) << "as NOT NOW closes it";
         }},
        {"item panel",
         {.stage = 1},
         [](GameHarness& g) {
             g.RunFor(5.5);
             g.Click("Item_Button");
         },
         "Item_Panel",
         [](GameHarness& g) {
             EXPECT_EQ(g.engine().clock().timeScale, 1.0f);
             EXPECT_EQ(g.Component<PauseMenu>("PauseMenu").state(), PauseMenu::State::Playing) << "closed, not paused";
         }},
        {"pause overlay",
         {.stage = 1},
         [](GameHarness& g) {
             g.RunFor(5.5);
             g.Click("PauseBtn");
         },
         "PausePanel",
         [](GameHarness& g) { EXPECT_EQ(g.Component<PauseMenu>("PauseMenu").state(), PauseMenu::State::CountingIn); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game{c.options};
        game.RunFrames(1);
        c.open(game);
        game.RunFrames(1);
        ASSERT_TRUE(game.Find(c.shown));
        ASSERT_TRUE(OnBackKey(game.engine()));
        game.RunFrames(1);
        EXPECT_FALSE(game.Find(c.shown));
        EXPECT_FALSE(game.Find("LeavePanel")) << "back, not away";
        c.after(game);
    }
}

TEST(BackKey, TheQuestionKeepsInsideTheCutOutsItsAnswersAFingertipApart)
{
    // Insets L, T, R, B in canvas units; the last is 90 px on every side of a 540 x 960 window.
    const float insets[][4] = {{0, 0, 0, 0}, {180, 0, 180, 0}, {180, 180, 180, 180}};
    for (const auto& in : insets) {
        SCOPED_TRACE(testing::Message() << in[0] << ',' << in[1] << ',' << in[2] << ',' << in[3]);
        GameHarness game{{.scene = SceneNames::Title}};
        const Rect safe{in[0], in[3], 1080 - in[0] - in[2], 1920 - in[1] - in[3]};
        game.device.safeArea = safe;
        game.RunFrames(1);
        ASSERT_TRUE(OnBackKey(game.engine()));
        game.RunFrames(2);
        ASSERT_TRUE(game.Find("LeavePanel"));
        UiLayout layout;
        layout.Build(game.engine());
        const auto inside = [&safe](const Rect& r) {
            return r.x >= safe.x - 0.01f && r.y >= safe.y - 0.01f && r.x + r.width <= safe.x + safe.width + 0.01f &&
                   r.y + r.height <= safe.y + safe.height + 0.01f;
        };
        for (const char* name : {"LeaveBox", "LeaveQuestion", "LeaveYes", "LeaveNo"})
            EXPECT_TRUE(inside(layout.Find(game.Get(name).handle())->rect)) << name;
        const Rect yes = layout.Find(game.Get("LeaveYes").handle())->touch;
        const Rect no = layout.Find(game.Get("LeaveNo").handle())->touch;
        EXPECT_LE(yes.x + yes.width, no.x) << "the two answers' touch areas meet";
        for (const Rect& t : {yes, no}) {
            EXPECT_TRUE(inside(t));
            EXPECT_GE(t.height, UiLayout::kFingertip);
        }
        EXPECT_TRUE(layout.CanPress(game.Get("LeaveNo")));
    }
}

TEST(BackKey, AVideoOnScreenIsClosedByItsCrossAndNothingElseAnswers)
{
    GameHarness game{{.scene = SceneNames::Menu}};
    game.RunFrames(1);
    int closed = 0;
    ASSERT_TRUE(OnBackKey(game.engine(), [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(game.Find("LeavePanel"));
    ASSERT_TRUE(OnBackKey(game.engine()));
    EXPECT_TRUE(game.Find("LeavePanel")) << "the video gone, nothing is open: the question";
}

} // namespace
