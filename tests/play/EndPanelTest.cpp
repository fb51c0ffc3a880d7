#include "harness/GameHarness.h"

#include "play/GameManager.h"
#include "play/GameOver.h"
#include "store/Keys.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

/// Breaks every block of the shown layout, as the last ball hit would.
void ClearLayout(GameHarness& game, int stage)
{
    GameObject& layout = game.Get("Blocks_level" + std::to_string(stage));
    for (GameObject* block : layout.children())
        game.engine().Destroy(*block);
}

TEST(EndPanel, TalliesScoreBonusAndCoinsAfterAClear)
{
    GameHarness game{{.stage = 4, .store = {{Keys::Coin, 1000}, {Keys::ClearStageNon, 2}, {Keys::CLEAR, 3}}}};
    game.autopilot = true;
    game.RunFor(5.0);
    auto& gm = game.Component<GameManager>("GameManager");
    game.RunUntil([&] { return gm.timeput == 37; }, 60);
    ClearLayout(game, 4);
    game.RunFrames(2);
    EXPECT_EQ(game.Read(Keys::IsGameClear), 1);
    EXPECT_EQ(game.Read(Keys::ClearStageNon), 3);
    EXPECT_EQ(game.Read(Keys::CLEAR), 4);
    EXPECT_EQ(game.Read(Keys::Unlock(4)), 1);
    EXPECT_EQ(game.Count("ball"), 0);
    EXPECT_EQ(game.Label("GameClearMessage"), "Stage Clear");
    EXPECT_EQ(game.SoundCount("gameClear"), 1);
    ASSERT_FALSE(game.audio.stops.empty());
    EXPECT_EQ(game.audio.stops.back().first, AudioGroup::Music);
    EXPECT_EQ(game.Label("timer"), "TIME: 37");
    const double t0 = game.Time();

    game.RunUntil([&] { return game.Find("scoreText"); }, 3);
    EXPECT_NEAR(game.Time() - t0, 2.0, 0.05);
    game.RunFor(1.1);
    EXPECT_EQ(game.Label("scoreText"), "SCORE  370");
    EXPECT_FALSE(game.Find("coinCaption")) << "the caption waits for its number";
    game.RunFor(1.0);
    EXPECT_EQ(game.Label("stageBonusText"), "STAGE BONUS  300");
    EXPECT_EQ(game.Read(Keys::Coin), 1670);
    std::vector<std::string> seen;
    for (int i = 0; i < 70; ++i) {
        game.RunFrames(1);
        if (seen.empty() || seen.back() != game.Label("coinText"))
            seen.push_back(game.Label("coinText"));
    }
    ASSERT_GE(seen.size(), 10u);
    EXPECT_EQ(seen.front().substr(0, 2), "1,");
    EXPECT_EQ(seen.back(), "1,670");
    EXPECT_EQ(game.Label("coinCaption Text"), "NEW BALANCE");
    EXPECT_EQ(game.SoundCount("coin"), 3);
    EXPECT_TRUE(game.Pressable("Con_Button"));
    EXPECT_TRUE(game.Find("ITemBuyBtn"));
    EXPECT_EQ(game.Label("Con_Button Text"), "NEXT STAGE");

    game.Click("Con_Button");
    EXPECT_EQ(game.Read(Keys::StageLevel), 5);
    EXPECT_EQ(game.Read(Keys::IsGameClear), 0);
    game.RunFrames(2); // the load at the end of the frame, the new scene's start on the next
    EXPECT_TRUE(game.Find("Blocks_level5"));
    EXPECT_EQ(game.Read(Keys::PlayerLife), 2); // lives carry over
}

TEST(EndPanel, ClearRaisesClearOnlyUpward)
{
    GameHarness game{{.stage = 7, .store = {{Keys::CLEAR, 12}}}};
    game.RunFor(5.5);
    ClearLayout(game, 7);
    game.RunFrames(2);
    EXPECT_EQ(game.Read(Keys::CLEAR), 12);
    EXPECT_EQ(game.Read(Keys::Unlock(7)), 1);
}

/// Where an interface element sits on the 1080 x 1920 canvas.
Rect CanvasRect(const GameObject& o)
{
    Rect parent{0, 0, 1080, 1920};
    if (o.parent() && o.parent()->GetComponent<RectTransform>())
        parent = CanvasRect(*o.parent());
    const auto* r = o.GetComponent<RectTransform>();
    return r ? r->Place(parent) : parent;
}

TEST(EndPanel, TheButtonsShownInTheBottomRowShareItEvenly)
{
    const struct
    {
        const char* name;
        std::function<void(GameHarness&)> end;
        std::vector<const char*> row; ///< left to right
    } cases[] = {
        {"game over",
         [](GameHarness& g) {
             g.Component<GameOver>("Wall Bottom").OnCollisionEnter(Collision{*g.WithTag("ball")[0]});
             g.RunFrames(1);
         },
         {"Title_Button"}},
        {"stage clear",
         [](GameHarness& g) {
             ClearLayout(g, 12);
             g.RunUntil([&] { return g.Find("Title_Button") != nullptr; }, 10);
         },
         {"Title_Button", "ITemBuyBtn"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game{{.stage = 12, .lives = 1}};
        game.autopilot = true;
        ASSERT_TRUE(game.RunUntil([&] { return game.Count("ball") == 1; }, 6));
        c.end(game);
        const Rect panel = CanvasRect(game.Get("GOPanel"));
        const float centre = panel.x + panel.width / 2;
        std::vector<float> middles;
        for (const char* name : {"Title_Button", "ITemBuyBtn"})
            if (GameObject* b = game.Find(name)) {
                const Rect r = CanvasRect(*b);
                middles.push_back(r.x + r.width / 2);
                EXPECT_GE(r.x, panel.x) << name;
                EXPECT_LE(r.x + r.width, panel.x + panel.width) << name;
            }
        ASSERT_EQ(middles.size(), c.row.size());
        if (middles.size() == 1) {
            EXPECT_NEAR(middles[0], centre, 0.5f) << "alone in the middle";
        } else {
            EXPECT_NEAR(middles[0] + middles[1], 2 * centre, 0.5f) << "either side of the middle";
            EXPECT_GE(middles[1] - middles[0], 400) << "side by side, not on each other";
        }
    }
}

TEST(EndPanel, AContinueRestartsTheStageWithTwoLivesAndKeepsTheRunCount)
{
    GameHarness game{{.stage = 12, .lives = 1, .store = {{Keys::ClearStageNon, 4}}}};
    game.RunUntil([&] { return game.Count("ball") == 1; }, 6);
    game.RunFrames(1);
    game.Component<GameOver>("Wall Bottom").OnCollisionEnter(Collision{*game.WithTag("ball")[0]});
    game.RunFrames(1);
    game.Click("Con_Button");
    EXPECT_EQ(game.Label("lifeText"), "LIFE: 2");
    game.RunFrames(2);
    EXPECT_TRUE(game.Find("Blocks_level12"));
    EXPECT_EQ(game.Read(Keys::PlayerLife), 2);
    EXPECT_EQ(game.Read(Keys::ClearStageNon), 4);
    EXPECT_EQ(game.Read(Keys::IsGameOver), 0);
}

struct CompletionCase
{
    int completeBefore;
    int clearsBefore;
    const char* bonusLine; ///< tally lines are never grouped
};

TEST(EndPanel, CompletingStageFiftyPaysItsBonusAndLoadsTheEndRoll)
{
    const CompletionCase cases[] = {{0, 49, "STAGE BONUS  500000"}, {3, 4, "STAGE BONUS  5000"}};
    for (const auto& c : cases) {
        GameHarness game{
            {.stage = 50, .store = {{Keys::Complete, c.completeBefore}, {Keys::ClearStageNon, c.clearsBefore}}}};
        game.RunFor(5.5);
        // Stage 50 is won once no boss is left; here the layout is emptied with no boss in play.
        for (GameObject* boss : game.WithTag("BOSS"))
            game.engine().Destroy(*boss);
        ClearLayout(game, 50);
        game.RunFrames(2);
        EXPECT_EQ(game.Read(Keys::Complete), c.completeBefore + 1);
        EXPECT_EQ(game.Label("GameClearMessage"), "Complete");
        EXPECT_EQ(game.Count("ball"), 0);
        const double t0 = game.Time();
        game.RunFor(4.05);
        EXPECT_EQ(game.Label("stageBonusText"), c.bonusLine);
        EXPECT_FALSE(game.Find("Con_Button"));
        game.RunUntil([&] { return game.engine().activeScene() == "Complete"; }, 3);
        EXPECT_NEAR(game.Time() - t0, 5.0, 0.05);
        EXPECT_EQ(game.Events().back(), "game_clear");
    }
}

TEST(EndPanel, ABossStageIsClearedOnceWhenItsLastBossGoesAndBlocksRemain)
{
    GameHarness game{{.stage = 10}};
    auto& boss = game.engine().CreateObject("TestBoss");
    boss.SetTag("BOSS");
    game.RunFor(5.5);
    ASSERT_GT(game.Get("Blocks_level10").childCount(), 0);
    // The stage's own boss goes too: the clear waits for the last one.
    for (GameObject* b : game.WithTag("BOSS"))
        game.engine().Destroy(*b);
    game.RunFrames(2);
    EXPECT_EQ(game.Read(Keys::IsGameClear), 1);
    EXPECT_EQ(game.Read(Keys::BossLevel), 0);
    EXPECT_EQ(game.Read(Keys::ClearStageNon), 1);
    // A shot still in flight breaks the last blocks: no second clear.
    game.Write(Keys::BossLevel, 3);
    ClearLayout(game, 10);
    game.RunFor(1.0);
    EXPECT_EQ(game.Read(Keys::ClearStageNon), 1);
    EXPECT_EQ(game.Read(Keys::BossLevel), 3);
    EXPECT_EQ(game.SoundCount("gameClear"), 1);
}

} // namespace

namespace {

/// Every text a label shows, one entry per change, while the game runs.
std::vector<std::string> TextsOver(GameHarness& game, const std::string& label, double seconds)
{
    std::vector<std::string> seen;
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
        game.RunFrames(1);
        GameObject* o = game.Find(label);
        const std::string text = o ? game.Label(label) : "";
        if (!text.empty() && (seen.empty() || seen.back() != text))
            seen.push_back(text);
    }
    return seen;
}

/// The number after `prefix`, its group separators dropped; -1 when the text is not `prefix` and digits.
long long Counted(const std::string& text, const std::string& prefix)
{
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size())
        return -1;
    std::string digits;
    for (char c : text.substr(prefix.size())) {
        if (c == ',')
            continue;
        if (c < '0' || c > '9')
            return -1;
        digits += c;
    }
    return std::stoll(digits);
}

void ExpectCountsUp(const std::vector<std::string>& texts, const std::string& running, const std::string& last,
                    long long from, long long to)
{
    ASSERT_GE(texts.size(), 3u) << last;
    EXPECT_EQ(texts.back(), last);
    long long previous = from;
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
        const long long v = Counted(texts[i], running);
        EXPECT_GE(v, previous) << texts[i];
        EXPECT_LE(v, to) << texts[i];
        previous = v;
    }
}

void ClearTheLayoutAt(GameHarness& game, int stage, int second)
{
    game.autopilot = true;
    auto& gm = game.Component<GameManager>("GameManager");
    ASSERT_TRUE(game.RunUntil([&] { return gm.timeput == second; }, 60));
    ClearLayout(game, stage);
    game.RunFrames(2);
}

TEST(EndPanel, TheTallyLinesCountUpInTheirRunningTextsToTheirFinalOnes)
{
    GameHarness game{{.stage = 4, .store = {{Keys::Coin, 1000}, {Keys::ClearStageNon, 2}}}};
    ClearTheLayoutAt(game, 4, 37);
    game.RunFor(1.9);
    ExpectCountsUp(TextsOver(game, "scoreText", 1.1), "SCORE ", "SCORE  370", 0, 370);
    ExpectCountsUp(TextsOver(game, "stageBonusText", 1.0), "STAGE BONUS  ", "STAGE BONUS  300", 0, 300);
    ExpectCountsUp(TextsOver(game, "coinText", 1.2), "", "1,670", 1000, 1670);
}

TEST(EndPanel, CoinsFromATallyStopAtTheLargestBalance)
{
    const int start = INT_MAX - 100;
    GameHarness game{{.stage = 4, .store = {{Keys::Coin, start}, {Keys::ClearStageNon, 2}}}};
    ClearTheLayoutAt(game, 4, 37);
    game.RunFor(3.9);
    ExpectCountsUp(TextsOver(game, "coinText", 1.2), "", "2,147,483,647", start, INT_MAX);
    EXPECT_EQ(game.Read(Keys::Coin), INT_MAX);
}

TEST(EndPanel, EveryStageClearWritesItsOwnUnlockKey)
{
    for (int stage : {1, 49, 50}) {
        SCOPED_TRACE(stage);
        GameHarness game{{.stage = stage, .store = {{Keys::CLEAR, stage - 1}}}};
        game.RunFor(5.5);
        for (GameObject* boss : game.WithTag("BOSS"))
            game.engine().Destroy(*boss);
        ClearLayout(game, stage);
        game.RunFrames(2);
        EXPECT_EQ(game.Read(Keys::Unlock(stage)), 1);
        EXPECT_EQ(game.Read(Keys::CLEAR), stage);
        for (int other : {stage - 1, stage + 1})
            EXPECT_EQ(game.Read(Keys::Unlock(other), -1), -1) << other;
    }
}

/// What the save file itself holds for `key`, read past the game's own store.
int InTheFile(const std::filesystem::path& file, const char* key)
{
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM save WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                value = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

/// Waits (in real time: the writer thread commits) until the file holds `value` under `key`.
bool FileComesToHold(const std::filesystem::path& file, const char* key, int value)
{
    for (int i = 0; i < 300; ++i) {
        if (InTheFile(file, key) == value)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A stage's results reach the disk with the stage's end, not with the next
// periodic commit or the exit, so a phone that kills the game then keeps them.
TEST(EndPanel, TheStageEndReachesTheSaveFileAtOnce)
{
    char pattern[] = "/tmp/brickfield-end-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path file = std::filesystem::path(pattern) / "save.db";
    {
        GameHarness game{{.stage = 4, .store = {{Keys::Coin, 1000}, {Keys::ClearStageNon, 2}}, .saveFile = file}};
        game.autopilot = true;
        auto& gm = game.Component<GameManager>("GameManager");
        ASSERT_TRUE(game.RunUntil([&] { return gm.timeput == 37; }, 60));
        ClearLayout(game, 4);
        ASSERT_TRUE(game.RunUntil([&] { return game.Read(Keys::IsGameClear) == 1; }, 0.1));
        // No further frame runs: only the stage end can have asked for this commit.
        EXPECT_TRUE(FileComesToHold(file, Keys::IsGameClear, 1));
        EXPECT_EQ(InTheFile(file, Keys::CLEAR), 4);
        EXPECT_EQ(InTheFile(file, "4_Unlock"), 1);
        EXPECT_EQ(InTheFile(file, Keys::ClearStageNon), 3);
        game.RunFor(4.5);
        ASSERT_EQ(game.Read(Keys::Coin), 1670);
        EXPECT_TRUE(FileComesToHold(file, Keys::Coin, 1670)) << "the tally's coins follow within a commit interval";
    }
    std::filesystem::remove_all(pattern);
}

} // namespace

namespace {

/// Every label shown inside `panel`, as the player reads it.
void ShownTexts(const GameObject& panel, std::vector<std::string>& out)
{
    for (const GameObject* child : panel.children()) {
        if (!child->activeSelf())
            continue;
        if (const auto* t = child->GetComponent<Text>(); t && !t->text.empty())
            out.push_back(t->Shown());
        ShownTexts(*child, out);
    }
}

struct PanelCase
{
    const char* name;
    std::function<void(GameHarness&)> open;
    const char* panel;
};

TEST(EndPanel, EveryPanelReadsInOneCase)
{
    const PanelCase cases[] = {
        {"stage clear",
         [](GameHarness& g) {
             g.RunFor(5);
             ClearLayout(g, 4);
             g.RunFor(6.5);
         },
         "GOPanel"},
        {"game over",
         [](GameHarness& g) {
             g.Write(Keys::PlayerLife, 0);
             g.autopilot = false;
             g.RunUntil([&] { return g.Find("Con_Button") != nullptr; }, 60);
         },
         "GOPanel"},
        {"items",
         [](GameHarness& g) {
             g.RunFor(5.5);
             g.Click("Item_Button");
             g.RunFrames(2);
         },
         "Item_Panel"},
    };
    for (const auto& c : cases) {
        GameHarness game{{.stage = 4}};
        game.autopilot = true;
        c.open(game);
        std::vector<std::string> texts;
        ShownTexts(game.Get(c.panel), texts);
        EXPECT_GE(texts.size(), 3u) << c.name;
        for (const std::string& t : texts)
            EXPECT_EQ(t, ToCapitals(t)) << c.name;
    }
}

} // namespace
