// The menu's panels: which objects every moment shows and hides, the review
// prompt's schedule, and the stage list.
#include "content/Scenes.h"
#include "engine/UiLayout.h"
#include "menu/MenuFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr const char* kStorePage = "https://store.example/brickfield";

/// A menu visit in a build for a store (one that names its store page).
HarnessOptions MenuOfAStoreBuild(std::vector<std::pair<std::string, int>> store = {})
{
    HarnessOptions o = MenuAt(std::move(store));
    o.scenes = [](Engine& e) { RegisterGameScenes(e, {.store = kStorePage, .privacy = {}}); };
    return o;
}

// Every switched object, in the order of the cells below.
const char* const kObjects[] = {"ScrollView",  "BuyItemBtn",  "BoostBtn",   "ItemPosBtn",    "AdBtn",         "AdText",
                                "PlayGameBtn", "GameInfoBtn", "TitleBtn",   "BuyItemScreen", "AddBall",       "HP",
                                "ItemPoss",    "GameDes",     "PrivacyBtn", "ReviewPanel",   "ReviewBackdrop"};
constexpr size_t kCount = std::size(kObjects);

struct Moment
{
    const char* name;
    int isGameClear;
    bool afterToggle; ///< the toggle was pressed once before (the menu is on view)
    const char* press;
    /// Per object: '+' shown after the press, '-' hidden, '.' as it was.
    const char* cells;
};

std::string States(GameHarness& game)
{
    std::string s;
    for (const char* name : kObjects)
        s += game.Get(name).activeSelf() ? '+' : '-';
    return s;
}

TEST(MenuSwitching, EveryButtonSwitchesItsColumnObjectByObject)
{
    //                                                       Screen AddBall HP Own Des Priv Review Backdrop
    //                     list shop boost own ad caption next info title |
    const Moment moments[] = {
        {"T1", 1, false, "MenuToggle", "-+++++++.-..---.."},   {"TM", 0, false, "MenuToggle", "-+++++.++...---.."},
        {"TL", 0, true, "MenuToggle", "+-----.---..---.."},    {"Shop", 0, true, "BuyItemBtn", ".--------+++....."},
        {"Boost", 0, true, "BoostBtn", ".--------+--....."},   {"Own", 0, true, "ItemPosBtn", "----------..+...."},
        {"Info", 0, true, "GameInfoBtn", "----------..-++.."}, {"V0", 0, true, "AdBtn", "-++++..++...-...."},
        {"V1", 1, false, "AdBtn", "-++++.+-+-..-...."},
    };
    for (const Moment& m : moments) {
        ASSERT_EQ(std::strlen(m.cells), kCount) << m.name;
        // Once from every object shown and once from every object hidden, so '.' is told from '+' and '-'.
        for (bool from : {true, false}) {
            GameHarness game{MenuAt({{Keys::IsGameClear, m.isGameClear}})};
            game.RunFrames(1);
            if (m.afterToggle)
                game.Click("MenuToggle");
            ShowAndStart(game, {std::begin(kObjects), std::end(kObjects)});
            for (const char* name : kObjects)
                game.Get(name).SetActive(from || std::string(name) == m.press);
            const std::string before = States(game);
            // The button's action itself: with every object shown, panels lie over
            // the buttons where no finger could reach them.
            game.Component<Button>(m.press).onClick();
            std::string expected = before;
            for (size_t i = 0; i < kCount; ++i)
                if (m.cells[i] != '.')
                    expected[i] = m.cells[i];
            EXPECT_EQ(States(game), expected) << m.name << (from ? " from all shown" : " from all hidden");
        }
    }
}

TEST(MenuSwitching, TheMenuStartsWithTheStageListOrTheMenuByMode)
{
    struct Start
    {
        const char* name;
        int isGameClear;
        int reviewCountBefore;
        const char* cells;
        const char* caption;
    };
    const Start starts[] = {
        {"S0", 0, 0, "+---------++-----", "MENU"},
        {"S0 review due", 0, 4, "+---------++---++", "MENU"},
        {"S1", 1, 0, "-+++++++--++-----", "MENU"},
        {"S1 review would be due", 1, 4, "-+++++++--++-----", "MENU"},
    };
    for (const Start& s : starts) {
        GameHarness game{
            MenuOfAStoreBuild({{Keys::IsGameClear, s.isGameClear}, {Keys::ReviewCount, s.reviewCountBefore}})};
        game.RunFrames(1);
        EXPECT_EQ(States(game), s.cells) << s.name;
        EXPECT_EQ(game.Label("MenuToggle Text"), s.caption) << s.name;
        EXPECT_EQ(game.Read(Keys::ReviewCount),
                  s.isGameClear == 0 && s.reviewCountBefore == 4 ? 0 : s.reviewCountBefore + 1)
            << s.name;
    }
}

TEST(MenuSwitching, TheToggleCaptionFollowsTheLanguageAndWhatIsOnView)
{
    GameHarness game{MenuAt({{Keys::TestLan, 1}, {Keys::Lan, 0}})};
    game.RunFrames(1);
    EXPECT_EQ(game.Label("MenuToggle Text"), "メニュー");
    game.Click("MenuToggle");
    EXPECT_EQ(game.Label("MenuToggle Text"), "もどる");
    // Toggle, shop, toggle: the shop closes and the stage list (not the menu) comes back.
    game.Click("BuyItemBtn");
    game.RunFrames(1); // a button answers one press a frame
    game.Click("MenuToggle");
    EXPECT_TRUE(game.Find("ScrollView"));
    EXPECT_FALSE(game.Find("BuyItemScreen"));
    EXPECT_EQ(game.Label("MenuToggle Text"), "メニュー");
    EXPECT_EQ(game.SoundCount("btnSound"), 3);
}

TEST(MenuSwitching, AfterAClearTheToggleBringsTheMenuBackWithTheNextStage)
{
    GameHarness game{MenuAt({{Keys::IsGameClear, 1}})};
    game.RunFrames(1);
    game.Click("BuyItemBtn");
    EXPECT_FALSE(game.Find("PlayGameBtn"));
    game.Click("MenuToggle");
    EXPECT_TRUE(game.Find("PlayGameBtn"));
    EXPECT_FALSE(game.Find("ScrollView"));
    EXPECT_EQ(game.Label("MenuToggle Text"), "BACK");
}

TEST(MenuSwitching, TheCoinLabelAndTheOwnedItemsReadTheStore)
{
    GameHarness game{MenuAt({{Keys::Coin, 1234567}, {Keys::Long_Qua, 3}, {Keys::HP_Qua, 12}})};
    game.RunFrames(1);
    EXPECT_EQ(game.Label("CoinText"), "1,234,567");
    game.Write(Keys::Coin, 0);
    game.RunFrames(1);
    EXPECT_EQ(game.Label("CoinText"), "0");
    OpenMenu(game);
    game.Click("ItemPosBtn");
    const std::pair<const char*, const char*> stocks[] = {{"longQua", "3"},   {"spUPQua", "0"},    {"spDWQua", "0"},
                                                          {"bulletQua", "0"}, {"addBallQua", "0"}, {"hpQua", "12"}};
    for (auto [label, text] : stocks)
        EXPECT_EQ(game.Label(label), text) << label;
}

TEST(ReviewPrompt, ShowsOnTheFifthNormalStartAndNeverAfterAReview)
{
    GameHarness game{MenuOfAStoreBuild()};
    game.RunFrames(1);
    auto start = [&](int isGameClear) {
        game.Write(Keys::IsGameClear, isGameClear);
        game.engine().LoadSceneNow("menu");
        game.RunFrames(1);
        return game.Find("ReviewPanel") != nullptr;
    };
    EXPECT_EQ(game.Read(Keys::ReviewCount), 1);
    EXPECT_FALSE(start(0));
    EXPECT_FALSE(start(0));
    EXPECT_FALSE(start(1)); // after-clear starts count too
    EXPECT_EQ(game.Read(Keys::ReviewCount), 4);
    EXPECT_FALSE(start(1)); // due, but never after a clear
    EXPECT_EQ(game.Read(Keys::ReviewCount), 5);
    EXPECT_TRUE(start(0));
    EXPECT_TRUE(game.Find("ReviewBackdrop"));
    EXPECT_EQ(game.Read(Keys::ReviewCount), 0);

    // Declining reloads the menu, which counts one more start.
    const int sounds = game.SoundCount("btnSound");
    game.Click("NoBtn");
    game.RunFrames(2);
    EXPECT_EQ(game.SoundCount("btnSound"), sounds + 1);
    EXPECT_FALSE(game.Find("ReviewPanel"));
    EXPECT_EQ(game.Read(Keys::ReviewCount), 1);

    for (int i = 0; i < 4; ++i)
        start(0);
    ASSERT_TRUE(game.Find("ReviewPanel"));
    const int soundsBefore = static_cast<int>(game.Sounds().size());
    game.Click("ReviewButton");
    EXPECT_EQ(game.Read(Keys::Review), 1);
    EXPECT_FALSE(game.Find("ReviewPanel"));
    EXPECT_FALSE(game.Find("ReviewBackdrop"));
    EXPECT_EQ(game.device.openedUrls, std::vector<std::string>{kStorePage});
    EXPECT_EQ(static_cast<int>(game.Sounds().size()), soundsBefore);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(start(0));
    EXPECT_EQ(game.Read(Keys::ReviewCount), 0) << "not counted once the player has reviewed";
}

TEST(ReviewPrompt, ItsButtonsAndTextsKeepInsideEveryCutOutAFingertipApart)
{
    // Insets L, T, R, B in canvas units; the last is 90 px on every side of a 540 x 960 window.
    const float insets[][4] = {{0, 0, 0, 0}, {60, 0, 60, 0}, {0, 88, 0, 68}, {180, 180, 180, 180}};
    for (const auto& in : insets) {
        SCOPED_TRACE(testing::Message() << in[0] << ',' << in[1] << ',' << in[2] << ',' << in[3]);
        GameHarness game{MenuOfAStoreBuild({{Keys::ReviewCount, 4}})};
        const Rect safe{in[0], in[3], 1080 - in[0] - in[2], 1920 - in[1] - in[3]};
        game.device.safeArea = safe;
        game.RunFrames(2);
        ASSERT_TRUE(game.Find("ReviewPanel"));
        UiLayout layout;
        layout.Build(game.engine());
        const auto inside = [&safe](const Rect& r) {
            return r.x >= safe.x - 0.01f && r.y >= safe.y - 0.01f && r.x + r.width <= safe.x + safe.width + 0.01f &&
                   r.y + r.height <= safe.y + safe.height + 0.01f;
        };
        for (const char* name : {"ReviewPanel", "ReviewTitle", "ReviewText", "ReviewButton", "NoBtn"})
            EXPECT_TRUE(inside(layout.Find(game.Get(name).handle())->rect)) << name;
        const Rect yes = layout.Find(game.Get("ReviewButton").handle())->touch;
        const Rect no = layout.Find(game.Get("NoBtn").handle())->touch;
        for (const Rect& t : {yes, no}) {
            EXPECT_TRUE(inside(t));
            EXPECT_GE(t.height, UiLayout::kFingertip);
        }
        EXPECT_LE(no.y + no.height, yes.y) << "the two answers' touch areas meet";
        EXPECT_TRUE(layout.CanPress(game.Get("NoBtn")));
    }
}

TEST(ReviewPrompt, ABuildWithoutAStorePageNeverAsksButStillCounts)
{
    GameHarness game{MenuAt({{Keys::ReviewCount, 4}})};
    game.RunFrames(1);
    EXPECT_FALSE(game.Find("ReviewPanel"));
    EXPECT_EQ(game.Read(Keys::ReviewCount), 5);
    for (int i = 0; i < 3; ++i) {
        game.engine().LoadSceneNow("menu");
        game.RunFrames(1);
        EXPECT_FALSE(game.Find("ReviewPanel"));
    }
    EXPECT_EQ(game.Read(Keys::ReviewCount), 8);
    EXPECT_TRUE(game.device.openedUrls.empty());
}

TEST(ReviewPrompt, ThePrivacyButtonOpensThePolicyAndStoresNothing)
{
    struct Case
    {
        WebAddresses addresses;
        std::string opened;
    };
    const Case cases[] = {
        {{}, kShippedPrivacyPage}, // no address configured: the page shipped with the game
        {{.store = {}, .privacy = "https://example.org/brickfield-privacy"}, "https://example.org/brickfield-privacy"},
    };
    for (const Case& c : cases) {
        HarnessOptions o = MenuAt();
        o.scenes = [&c](Engine& e) { RegisterGameScenes(e, c.addresses); };
        GameHarness game{o};
        game.RunFrames(1);
        OpenMenu(game);
        game.Click("GameInfoBtn");
        const auto entries = game.store().Entries();
        const size_t sounds = game.Sounds().size();
        game.Click("PrivacyBtn");
        EXPECT_EQ(game.device.openedUrls, std::vector<std::string>{c.opened});
        EXPECT_EQ(game.store().Entries(), entries);
        EXPECT_EQ(game.Sounds().size(), sounds);
    }
}

TEST(StageSelect, StageNPlusOneOpensOnceStageNIsCleared)
{
    struct Case
    {
        int clear; ///< -1: never written
        int lastOpen;
    };
    for (const Case c : {Case{-1, 1}, Case{7, 8}, Case{49, 50}, Case{50, 50}}) {
        GameHarness game{c.clear < 0 ? MenuAt() : MenuAt({{Keys::CLEAR, c.clear}})};
        game.RunFrames(1);
        for (int n = 1; n <= 50; ++n) {
            const std::string name = "Stage" + std::to_string(n);
            ScrollToStage(game, n);
            EXPECT_EQ(game.Pressable(name), n <= c.lastOpen) << name << " with CLEAR " << c.clear;
            EXPECT_EQ(game.Find(name + " Lock") != nullptr, n > c.lastOpen) << name;
        }
        EXPECT_EQ(game.Label("Stage12 Text"), "LEVEL\n12");
    }
}

TEST(StageSelect, ChoosingAStageWritesItsStartStopsTheMusicAndLoadsPlay)
{
    GameHarness game{MenuAt({{Keys::CLEAR, 20}, {Keys::PlayerLife, 5}, {Keys::IsGameClear, 0}})};
    game.RunFrames(1);
    // The list opens at stage 21; stage 12 is further up.
    EXPECT_FALSE(game.Pressable("Stage12"));
    ScrollToStage(game, 12);
    game.Click("Stage12");
    EXPECT_EQ(game.Read(Keys::StageLevel), 12);
    EXPECT_EQ(game.Read(Keys::IsGameClear), 0);
    EXPECT_EQ(game.Read(Keys::PlayerLife), 2);
    EXPECT_EQ(game.SoundCount("okSound"), 1);
    ASSERT_FALSE(game.audio.stops.empty());
    EXPECT_EQ(game.audio.stops.back().first, AudioGroup::Music);
    game.RunFrames(1);
    EXPECT_EQ(game.engine().activeScene(), "Play");
}

TEST(StageSelect, TheNextStageButtonKeepsTheLives)
{
    GameHarness game{MenuAt({{Keys::IsGameClear, 1}, {Keys::StageLevel, 7}, {Keys::PlayerLife, 3}})};
    game.RunFrames(1);
    game.Click("PlayGameBtn");
    EXPECT_EQ(game.Read(Keys::StageLevel), 8);
    EXPECT_EQ(game.Read(Keys::IsGameClear), 0);
    EXPECT_EQ(game.SoundCount("btnSound"), 1);
    game.RunFrames(2);
    EXPECT_EQ(game.engine().activeScene(), "Play");
    EXPECT_TRUE(game.Find("Blocks_level8"));
    EXPECT_EQ(game.Read(Keys::PlayerLife), 3);
}

} // namespace

namespace {

TEST(StageSelect, TheListOpensWithTheNewestPlayableStageInView)
{
    for (int clear : {0, 5, 30, 49, 50}) {
        GameHarness game{MenuAt({{Keys::CLEAR, clear}})};
        game.RunFrames(1);
        const auto& scroll = game.Component<ScrollRect>("ScrollView");
        const int newest = std::min(clear + 1, 50);
        const auto& cell = game.Component<RectTransform>("Stage" + std::to_string(newest));
        const float viewHeight = (0.905f - 0.115f) * 1920;
        // The cell's top and bottom, measured down from the view's top edge once scrolled.
        const float top = -cell.offsetMax.y - scroll.offset, bottom = -cell.offsetMin.y - scroll.offset;
        EXPECT_GE(top, 0) << clear;
        EXPECT_LE(bottom, viewHeight) << clear;
        EXPECT_GE(scroll.offset, 0) << clear;
        EXPECT_LE(scroll.offset, scroll.MaxOffset(viewHeight)) << clear;
    }
}

} // namespace
