#include "harness/GameHarness.h"

#include "services/AnalyticsManager.h"
#include "services/BGM.h"
#include "services/SeManager.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(SceneMusic, TitleAndMenuShareTheTitlePieceAndTheEndRollPlaysTheEnding)
{
    // The bonus was offered today already, and the play button is ready after 5 s.
    GameHarness game{{.scene = "title", .store = {{"LastDay", 1}}}};
    game.RunFrames(1);
    EXPECT_EQ(Music(game), std::vector<std::string>{"title"});
    game.RunFor(5);
    game.Click("PlayButton");
    game.RunFrames(2);
    ASSERT_EQ(game.engine().activeScene(), "menu");
    EXPECT_EQ(Music(game), std::vector<std::string>{"title"}); // carries on, not restarted
    game.Click("Stage1");
    game.RunFrames(2);
    EXPECT_EQ(Music(game), (std::vector<std::string>{"title", "stage1_3"}));
    EXPECT_EQ(game.audio.stops.size(), 2u); // at the title start, and before the stage piece

    GameHarness roll{{.scene = "Complete"}};
    roll.RunFrames(1);
    EXPECT_EQ(Music(roll), std::vector<std::string>{"ending"});
}

} // namespace
