#include "harness/GameHarness.h"

#include "services/AnalyticsManager.h"
#include "services/BGM.h"
#include "services/SeManager.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

TEST(Singletons, SurviveSceneLoadsAndASecondObjectRemovesItself)
{
    GameHarness game{{.scene = "title"}};
    game.RunFrames(1);
    GameObject* se = &SeManager::Live()->gameObject();
    GameObject* bgm = &BGM::Live()->gameObject();
    ObjectRef seRef{se};

    auto& intruder = game.engine().CreateObject("SeManager");
    intruder.AddComponent<AudioSource>();
    auto& second = intruder.AddComponent<SeManager>();
    second.clips[SeClip::btnSound] = {"otherClick"};
    game.RunFrames(1);
    EXPECT_FALSE(game.Find("SeManager") != se && game.Find("SeManager"));
    EXPECT_EQ(SeManager::Live(), se->GetComponent<SeManager>());

    game.engine().LoadScene("Play");
    game.RunFrames(2);
    EXPECT_TRUE(seRef);
    EXPECT_EQ(&BGM::Live()->gameObject(), bgm);
    int objects = 0;
    for (GameObject* o : game.engine().objects())
        objects += o->name == "SeManager";
    EXPECT_EQ(objects, 1);
    SeManager::Instance()->SettingPlaySE();
    EXPECT_EQ(game.Sounds().back(), "btnSound");
}

TEST(Singletons, PlayingWithNoInstanceDoesNothing)
{
    GameHarness game{{.scene = "", .scenes = [](Engine&) {}}};
    SeManager::Instance()->SettingPlaySE_Coin();
    BGM::Instance()->StopBGM();
    EXPECT_TRUE(game.Sounds().empty());
}

TEST(Singletons, StopBGMSilencesMusicOnly)
{
    GameHarness game{{.stage = 1}};
    game.RunFrames(1);
    BGM::Instance()->StopBGM();
    ASSERT_EQ(game.audio.stops.size(), 1u);
    EXPECT_EQ(game.audio.stops[0].first, AudioGroup::Music);
}

TEST(Analytics, AFailedDependencyCheckSendsNothing)
{
    GameHarness game{{.stage = 10, .analyticsAvailable = false}};
    game.RunFrames(1);
    AnalyticsManager::Instance()->LogGameClear();
    EXPECT_TRUE(game.Events().empty());
    EXPECT_TRUE(game.Logged("UnavailableMissing"));
}

TEST(Analytics, AnEventBeforeTheCheckCompletesIsDropped)
{
    GameHarness game{{.scene = "", .scenes = [](Engine&) {}}};
    game.analytics.delayMs = 50;
    auto& o = game.engine().CreateObject("AnalyticsManager");
    auto& am = o.AddComponent<AnalyticsManager>();
    game.RunFrames(1);
    am.LogBoss1();
    game.analytics.Join();
    am.LogBoss2();
    EXPECT_EQ(game.Events(), (std::vector<std::string>{RecordingAnalytics::kAppOpen, "boss_stage_2"}));
}

TEST(Analytics, BossEventsAreSentOncePerBossStage)
{
    for (int boss = 1; boss <= 5; ++boss) {
        GameHarness game{{.stage = boss * 10}};
        game.RunFor(1.0);
        EXPECT_EQ(game.analytics.Count("boss_stage_" + std::to_string(boss)), 1);
        EXPECT_TRUE(game.Logged("boss" + std::to_string(boss)));
        EXPECT_TRUE(game.device.backButtonLeavesApp);
    }
}

} // namespace

namespace {

TEST(Title, TellsThePlayerWhenTheSaveCouldNotBeRead)
{
    auto dir = std::filesystem::temp_directory_path() / ("bf-title-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "save.db";
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a save file at all, just some bytes that look nothing like a database";
    }
    auto store = SaveStore::Open(file);
    GameHarness game{{.scene = ""}};
    SaveStore::SetCurrent(store.get());
    game.engine().LoadSceneNow("title");
    ASSERT_TRUE(game.Find("SaveNotice"));
    EXPECT_FALSE(game.Label("SaveNotice").empty());
    SaveStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

std::vector<std::string> Music(const GameHarness& game)
{
    std::vector<std::string> out;
    for (auto& p : game.audio.plays)
        if (p.group == AudioGroup::Music)
            out.push_back(p.clip);
    return out;
}

/// Breaks every block of the stage on view and waits for the end panel's buttons.
void ClearTheStage(GameHarness& game, int stage)
{
    game.autopilot = true;
    game.RunFor(4.5); // past the countdown
    for (GameObject* block : game.Get("Blocks_level" + std::to_string(stage)).children())
        game.engine().Destroy(*block);
    ASSERT_TRUE(game.RunUntil([&] { return game.Pressable("Con_Button"); }, 20));
}

TEST(SceneMusic, EveryWayIntoASceneLeavesOnlyItsOwnPieceSounding)
{
    struct Case
    {
        const char* path;
        HarnessOptions start;
        std::function<void(GameHarness&)> go;
        const char* scene;
        std::vector<std::string> heard;
    };
    // The bonus was offered today already, and the play button is ready after 5 s.
    const Case cases[] = {
        {"title, then PLAY",
         {.scene = "title", .store = {{"LastDay", 1}}},
         [](GameHarness& g) {
             g.RunFor(5);
             g.Click("PlayButton");
         },
         "menu",
         {"title"}},
        {"a stage from the menu's list",
         {.scene = "menu"},
         [](GameHarness& g) { g.Click("Stage1"); },
         "Play",
         {"stage1_3"}},
        {"NEXT STAGE from the menu",
         {.scene = "menu", .store = {{Keys::IsGameClear, 1}, {Keys::StageLevel, 3}, {Keys::CLEAR, 3}}},
         [](GameHarness& g) { g.Click("PlayGameBtn"); },
         "Play",
         {"stage4_6"}},
        {"NEXT STAGE from the end panel",
         {.stage = 3},
         [](GameHarness& g) {
             ClearTheStage(g, 3);
             g.Click("Con_Button");
         },
         "Play",
         {"stage4_6"}},
        {"ITEM SHOP from the end panel",
         {.stage = 3},
         [](GameHarness& g) {
             ClearTheStage(g, 3);
             g.Click("ITemBuyBtn");
         },
         "menu",
         {"title"}},
        {"TITLE from the end panel",
         {.stage = 3},
         [](GameHarness& g) {
             ClearTheStage(g, 3);
             g.Click("Title_Button");
         },
         "title",
         {"title"}},
        {"the end roll", {.scene = "Complete"}, [](GameHarness&) {}, "Complete", {"ending"}},
    };
    for (const Case& c : cases) {
        GameHarness game{c.start};
        game.RunFrames(2);
        c.go(game);
        game.RunFrames(3);
        EXPECT_EQ(game.engine().activeScene(), c.scene) << c.path;
        EXPECT_EQ(game.audio.musicHeard, c.heard) << c.path;
    }
}

TEST(SceneMusic, TheMenuCarriesTheTitlePieceOnRatherThanRestartingIt)
{
    GameHarness game{{.scene = "title", .store = {{"LastDay", 1}}}};
    game.RunFor(5);
    game.Click("PlayButton");
    game.RunFrames(2);
    EXPECT_EQ(Music(game), std::vector<std::string>{"title"});
}

} // namespace
