#include "harness/GameHarness.h"
#include "menu/MenuFixture.h"
#include "menu/StageTile.h"

#include "engine/UiLayout.h"
#include "platform/PointerInput.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

GameObject* Shown(GameHarness& game, const std::string& name)
{
    GameObject* o = game.FindAny(name);
    return o && o->activeInHierarchy() ? o : nullptr;
}

TEST(StageList, TilesTellClearedOpenLockedAndBossApart)
{
    // Stages 1 to 12 cleared; best times kept for 3 and 10 only (as a save from before they were kept would have none).
    GameHarness game{MenuAt({{Keys::CLEAR, 12}, {Keys::BestTime(3), 42}, {Keys::BestTime(10), 3723}})};
    game.RunFrames(1);
    struct Case
    {
        int stage;
        StageTile::State state;
        bool check, ring, lock;
        std::string time;
    };
    const Case cases[] = {
        {1, StageTile::State::Cleared, true, false, false, ""},
        {3, StageTile::State::Cleared, true, false, false, "0:42"},
        {10, StageTile::State::Cleared, true, true, false, "1:02:03"},
        {13, StageTile::State::Open, false, true, false, ""},
        {14, StageTile::State::Locked, false, false, true, ""},
        {20, StageTile::State::Locked, false, true, true, ""},
    };
    for (const Case& c : cases) {
        const std::string name = "Stage" + std::to_string(c.stage);
        SCOPED_TRACE(name);
        EXPECT_EQ(game.Component<StageTile>(name).state(), c.state);
        EXPECT_EQ(Shown(game, name + " Check") != nullptr, c.check);
        EXPECT_EQ(Shown(game, name + " Ring") != nullptr, c.ring);
        EXPECT_EQ(Shown(game, name + " Lock") != nullptr, c.lock);
        const GameObject* time = Shown(game, name + " Time");
        EXPECT_EQ(time ? time->GetComponent<Text>()->text : "", c.time);
    }
    // Cleared stages turn from the open colour; boss tiles keep theirs and a badge, locked or not.
    const Color cleared = game.Component<Button>("Stage3").color, open = game.Component<Button>("Stage13").color;
    const Color boss = game.Component<Button>("Stage10").color;
    EXPECT_FALSE(cleared.r == open.r && cleared.g == open.g && cleared.b == open.b);
    EXPECT_EQ(game.Component<Button>("Stage20").color.r, boss.r);
    EXPECT_GT(boss.r, boss.b);
    for (const char* badge : {"Stage10 Boss", "Stage20 Boss", "Stage50 Boss"})
        EXPECT_TRUE(Shown(game, badge)) << badge;
    EXPECT_FALSE(game.FindAny("Stage11 Boss"));
}

TEST(StageList, ClockWritesMinutesAndHours)
{
    const std::pair<int, const char*> cases[] = {{0, "0:00"},    {9, "0:09"},       {75, "1:15"},
                                                 {725, "12:05"}, {3600, "1:00:00"}, {-5, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StageTile::Clock(seconds), text) << seconds;
}

/// A finger's tap on the middle of a tile, down and up in place.
void Tap(GameHarness& game, const std::string& name)
{
    UiLayout layout;
    layout.Build(game.engine());
    const UiNode* node = layout.Find(game.Get(name).handle());
    ASSERT_NE(node, nullptr) << name;
    const float x = node->rect.x + node->rect.width / 2, y = node->rect.y + node->rect.height / 2;
    PointerInput input;
    input.Down(x, y, layout);
    input.Up(x, y, layout, game.engine());
}

TEST(StageList, ATapOnALockedTileShakesItWithAShortSound)
{
    GameHarness game{MenuAt({{Keys::CLEAR, 2}})};
    game.RunFrames(1);
    const RectTransform rest = game.Component<RectTransform>("Stage5");
    Tap(game, "Stage5");
    EXPECT_EQ(game.SoundCount("locked"), 1);
    EXPECT_EQ(game.engine().activeScene(), "menu");
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        game.RunFrames(1);
        widest = std::max(widest, std::abs(game.Component<RectTransform>("Stage5").offsetMin.x - rest.offsetMin.x));
    }
    EXPECT_GT(widest, 5) << "it shook";
    const RectTransform after = game.Component<RectTransform>("Stage5");
    EXPECT_FLOAT_EQ(after.offsetMin.x, rest.offsetMin.x) << "and came back to rest";
    EXPECT_FLOAT_EQ(after.offsetMax.x, rest.offsetMax.x);
    // An open tile is not refused: it starts its stage.
    Tap(game, "Stage3");
    EXPECT_EQ(game.SoundCount("locked"), 1);
    EXPECT_EQ(game.SoundCount("okSound"), 1);
    game.RunFrames(2);
    EXPECT_EQ(game.engine().activeScene(), "Play");
}

/// The first stage whose row is wholly in the list's view.
float RowTopInView(GameHarness& game, int stage)
{
    const auto& scroll = game.Component<ScrollRect>("ScrollView");
    return -game.Component<RectTransform>("Stage" + std::to_string(stage)).offsetMax.y - scroll.offset;
}

bool InView(GameHarness& game, int stage)
{
    const float top = RowTopInView(game, stage), viewHeight = (0.905f - 0.115f) * 1920;
    return top >= 0 && top + 190 <= viewHeight;
}

TEST(StageList, OpensWhereThePlayerLastWas)
{
    // After a restart: the stage last played, kept in the save, even far from the newest open one.
    GameHarness game{MenuAt({{Keys::CLEAR, 40}, {Keys::StageLevel, 3}})};
    game.RunFrames(1);
    EXPECT_TRUE(InView(game, 3));
    // Scrolled elsewhere and left: the list comes back to where it was.
    ScrollToStage(game, 25);
    game.RunFrames(1);
    const float left = game.Component<ScrollRect>("ScrollView").offset;
    game.engine().LoadScene("title");
    game.RunFrames(2);
    game.engine().LoadScene("menu");
    game.RunFrames(2);
    EXPECT_FLOAT_EQ(game.Component<ScrollRect>("ScrollView").offset, left);
    // Played on past what it showed: the list follows the player.
    game.Write(Keys::StageLevel, 39);
    game.engine().LoadScene("menu");
    game.RunFrames(2);
    EXPECT_TRUE(InView(game, 39));
}

} // namespace
