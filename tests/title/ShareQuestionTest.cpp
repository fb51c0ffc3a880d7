// The player's say over anonymous play statistics: the title's question once, the settings switch.
#include "harness/GameHarness.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

using Sharing = std::vector<std::pair<bool, std::string>>;

TEST(ShareQuestion, AskedOnceOverTheTitleAndTheAnswerKept)
{
    GameHarness game{{.scene = "title", .analyticsAsks = true}};
    game.RunFrames(1);
    ASSERT_NE(game.Find("SharePanel"), nullptr);
    EXPECT_FALSE(game.Pressable("PlayButton")) << "no play before the answer";
    EXPECT_FALSE(game.Pressable("SettingButton"));
    // The list records what the analytics service was told, in order. While the question stands
    // open it must stay empty, as neither a yes nor a no may be assumed.
    EXPECT_TRUE(game.analytics.sharing.empty()) << "nothing is decided for the player";

    game.Click("ShareYesButton");
    game.RunFrames(1);
    EXPECT_EQ(game.Find("SharePanel"), nullptr);
    EXPECT_EQ(game.Read(Keys::ShareStats), 1);
    ASSERT_EQ(game.analytics.sharing.size(), 1u);
    EXPECT_TRUE(game.analytics.sharing[0].first);
    const std::string id = game.analytics.sharing[0].second;
    EXPECT_EQ(id.size(), 16u);
    // The id is stored as two numbers. Joined by OR they give 0 only when both are 0, so a single
    // half that happens to be 0 does not fail the test.
    EXPECT_NE(game.Read(Keys::InstallIdHigh) | game.Read(Keys::InstallIdLow), 0);
    game.RunFor(6); // the play button's own wait
    EXPECT_TRUE(game.Pressable("PlayButton"));

    // Back on the title later: not asked again; the switch shows the answer.
    game.engine().LoadSceneNow("title");
    game.RunFrames(1);
    EXPECT_EQ(game.Find("SharePanel"), nullptr);
    game.Click("SettingButton");
    game.RunFrames(1);
    ASSERT_TRUE(game.Component<Toggle>(Keys::ShareStats).isOn());

    // Off in the settings: the service is told, the id forgotten; on again: a new id.
    game.Click(Keys::ShareStats);
    // The key holds 1 for yes and 2 for no; 0 means not answered yet.
    EXPECT_EQ(game.Read(Keys::ShareStats), 2);
    EXPECT_EQ(game.Read(Keys::InstallIdHigh) | game.Read(Keys::InstallIdLow), 0);
    game.Click(Keys::ShareStats);
    // Yes, no and yes again make three entries, so coming back to the title told the service
    // nothing new. Asserted, because the lines below index into the list.
    ASSERT_EQ(game.analytics.sharing.size(), 3u);
    EXPECT_EQ(game.analytics.sharing[1], (std::pair<bool, std::string>{false, ""}));
    EXPECT_TRUE(game.analytics.sharing[2].first);
    EXPECT_NE(game.analytics.sharing[2].second, id);
}

TEST(ShareQuestion, ANoIsKeptAndPassedOnAtTheNextStart)
{
    {
        GameHarness game{{.scene = "title", .analyticsAsks = true}};
        game.RunFrames(1);
        game.Click("ShareNoButton");
        EXPECT_EQ(game.analytics.sharing, (Sharing{{false, ""}}));
        EXPECT_EQ(game.Read(Keys::ShareStats), 2);
    }
    // Each row gives a stored answer, what the service hears at the start and whether the question
    // appears. 9 behaves like the no of 2, and -3 like the unanswered 0: silent, and asked.
    const struct
    {
        int stored;
        Sharing told;
        bool asked;
    } cases[] = {
        {2, {{false, ""}}, false},
        {9, {{false, ""}}, false}, // a damaged answer never reads as a yes
        {-3, {}, true},
        {0, {}, true},
    };
    for (const auto& c : cases) {
        GameHarness game{{.scene = "title", .store = {{Keys::ShareStats, c.stored}}, .analyticsAsks = true}};
        game.RunFrames(1);
        EXPECT_EQ(game.analytics.sharing, c.told) << c.stored;
        EXPECT_EQ(game.Find("SharePanel") != nullptr, c.asked) << c.stored;
    }
}

TEST(ShareQuestion, ABuildThatSendsNothingNeverAsks)
{
    // analyticsAsks is left out here, so neither question nor switch may appear and the key must
    // stay at 0, with no answer made up.
    GameHarness game{{.scene = "title"}};
    game.RunFrames(1);
    EXPECT_EQ(game.Find("SharePanel"), nullptr);
    game.Click("SettingButton");
    game.RunFrames(1);
    EXPECT_EQ(game.FindAny(Keys::ShareStats), nullptr) << "no switch either";
    EXPECT_TRUE(game.analytics.sharing.empty());
    EXPECT_EQ(game.Read(Keys::ShareStats), 0);
}

} // namespace
