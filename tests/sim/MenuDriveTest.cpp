// The runner driving menus: presses on frames, the interface dumped at exit,
// the save carried from run to run, and the rewarded video's answers.
#include "sim/SimProcess.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

/// The dumped entry of one object: its text and whether it can be pressed, or empty when it is not on view.
std::string Entry(const std::string& out, const std::string& name)
{
    const std::regex entry("\\{\"name\":\"" + name + "\",(\"text\":\"[^\"]*\",\"pressable\":(true|false))[,}]");
    std::smatch m;
    return std::regex_search(out, m, entry) ? m[1].str() : "";
}

long Field(const std::string& out, const std::string& key)
{
    const std::regex field("\"" + key + "\":(-?[0-9]+)");
    std::smatch m;
    return std::regex_search(out, m, field) ? std::stol(m[1].str()) : -1;
}

TEST(MenuDrive, ClearAStageBuyALongPaddleAndFindItInTheNextStagesItemPanel)
{
    SimTempDir dir;
    const std::string save = (dir.path / "save.db").string();
    // Where the clear's end panel shows its buttons, as a run without a save finds it.
    const SimResult probe = RunSim("--stage 1 --autoplay --seed 1");
    ASSERT_EQ(probe.code, 0) << probe.out;
    ASSERT_NE(probe.out.find("\"outcome\":\"clear\""), std::string::npos) << probe.out;
    const long shown = Field(probe.out, "frames");

    // The same run with the save: the end panel's item-shop button opens the menu after the clear.
    const SimResult cleared =
        RunSim("--stage 1 --autoplay --seed 1 --save " + save + " --press ITemBuyBtn@" + std::to_string(shown + 1) +
               " --frames " + std::to_string(shown + 3) + " --dump-ui --dump-store");
    ASSERT_EQ(cleared.code, 0) << cleared.out;
    EXPECT_EQ(cleared.out.find("refused_presses"), std::string::npos) << cleared.out;
    EXPECT_EQ(Entry(cleared.out, "PlayGameBtn"), "\"text\":\"NEXT STAGE\",\"pressable\":true") << "after-clear mode";
    EXPECT_EQ(Field(cleared.out, "IsGameClear"), 1);
    const long coins = Field(cleared.out, "Coin");
    ASSERT_GE(coins, 500) << "the clear pays for a long paddle";

    // Next visit: shop, buy, back to the menu, next stage, and the item panel once the stage runs.
    const SimResult next = RunSim("--scene menu --save " + save +
                                  " --press BuyItemBtn@2 --press LongBuyBtn@4 --press MenuToggle@5"
                                  " --press PlayGameBtn@6 --press Item_Button@360 --frames 362 --dump-ui --dump-store");
    ASSERT_EQ(next.code, 0) << next.out;
    EXPECT_EQ(next.out.find("refused_presses"), std::string::npos) << next.out;
    EXPECT_EQ(Entry(next.out, "levelText"), "\"text\":\"LEVEL: 2\",\"pressable\":false");
    EXPECT_EQ(Entry(next.out, "Long_Q"), "\"text\":\"1\",\"pressable\":false");
    EXPECT_EQ(Entry(next.out, "Long_Btn"), "\"text\":\"USE\",\"pressable\":true");
    EXPECT_EQ(Field(next.out, "Long_Qua"), 1);
    EXPECT_EQ(Field(next.out, "StageLevel"), 2);
    EXPECT_EQ(Field(next.out, "Coin"), coins - 500);
    EXPECT_EQ(Field(next.out, "PlayerLife"), 2) << "the lives carried over";
}

TEST(MenuDrive, TheVideoPaysAtOnceUnlessSkippedOrFailing)
{
    struct Case
    {
        const char* options;
        bool pressable; ///< the video button after the menu opened
        bool paid;
    };
    const Case cases[] = {
        {"", true, true},
        {"--ad-skip", true, false},
        {"--ad-fail=init", false, false},
        {"--ad-fail=load", false, false},
        {"--ad-fail=show", true, false},
    };
    for (const Case& c : cases) {
        const SimResult opened =
            RunSim(std::string("--scene menu --press MenuToggle@1 --frames 3 --dump-ui ") + c.options);
        ASSERT_EQ(opened.code, 0) << opened.out;
        EXPECT_EQ(Entry(opened.out, "AdBtn"),
                  std::string("\"text\":\"FREE COINS\",\"pressable\":") + (c.pressable ? "true" : "false"))
            << c.options;
        if (!c.pressable)
            continue;
        const SimResult watched = RunSim(std::string("--scene menu --seed 3 --press MenuToggle@1 --press AdBtn@3 "
                                                     "--frames 90 --dump-ui --dump-store ") +
                                         c.options);
        ASSERT_EQ(watched.code, 0) << watched.out;
        const long coins = Field(watched.out, "Coin");
        EXPECT_EQ(coins > 0, c.paid) << c.options << "\n" << watched.out;
        EXPECT_EQ(Entry(watched.out, "AdBtn").ends_with("true"), !c.paid) << c.options;
    }
}

TEST(MenuDrive, APressSentTwiceInOneFrameActsOnce)
{
    // The clear's end panel shows its buttons on the frame after the run without presses stops.
    const SimResult probe = RunSim("--stage 1 --autoplay --seed 1");
    ASSERT_EQ(probe.code, 0) << probe.out;
    const std::string shown = std::to_string(Field(probe.out, "frames") + 1);
    struct Case
    {
        std::string run;
        std::string press;
        const char* key;
        long once; ///< the key after one press
    };
    const Case cases[] = {
        {"--scene menu --seed 2 --press MenuToggle@1 --frames 90", "AdBtn@3", "Coin", -1},
        {"--scene menu --set IsGameClear=1 --set StageLevel=3 --set CLEAR=3 --frames 10", "PlayGameBtn@3", "StageLevel",
         4},
        {"--stage 1 --autoplay --seed 1 --set PlayerLife=4 --frames " + std::to_string(std::stol(shown) + 6),
         "Con_Button@" + shown, "PlayerLife", 4},
    };
    for (const Case& c : cases) {
        const SimResult one = RunSim(c.run + " --dump-store --press " + c.press);
        const SimResult two = RunSim(c.run + " --dump-store --press " + c.press + " --press " + c.press);
        ASSERT_EQ(one.code, 0) << one.out;
        ASSERT_EQ(two.code, 0) << two.out;
        const long once = Field(one.out, c.key);
        if (c.once >= 0)
            EXPECT_EQ(once, c.once) << c.press << "\n" << one.out;
        else
            EXPECT_GT(once, 0) << c.press << ": the video paid\n" << one.out;
        EXPECT_EQ(Field(two.out, c.key), once) << c.press << "\n" << two.out;
    }
}

TEST(MenuDrive, WhilePausedOnlyThePausePanelTakesPresses)
{
    const std::string run = "--stage 1 --seed 1 --set Long_Qua=2 --frames 410 --dump-ui --dump-store";
    const SimResult playing = RunSim(run + " --press Item_Button@401 --press Long_Btn@402");
    ASSERT_EQ(playing.code, 0) << playing.out;
    EXPECT_EQ(Field(playing.out, "Long_Qua"), 1) << "the presses reach the item panel\n" << playing.out;

    const SimResult paused = RunSim(run + " --press PauseBtn@400 --press Item_Button@401 --press Long_Btn@402");
    ASSERT_EQ(paused.code, 0) << paused.out;
    EXPECT_EQ(Field(paused.out, "Long_Qua"), 2) << paused.out;
    EXPECT_TRUE(Entry(paused.out, "Item_Button").ends_with("false")) << paused.out;
    EXPECT_TRUE(Entry(paused.out, "PauseBtn").ends_with("false")) << paused.out;
    EXPECT_TRUE(Entry(paused.out, "ResumeBtn").ends_with("true")) << paused.out;
    EXPECT_NE(paused.out.find("no shown, pressable button named 'Item_Button'"), std::string::npos) << paused.out;
}

TEST(MenuDrive, EachPressIsJudgedInItsTurnAndARefusedOneDoesNothing)
{
    const std::string warning = "no shown, pressable button named 'AdBtn' on frame 5";
    struct Case
    {
        const char* options;
        bool refused;      ///< the video button's press
        const char* shown; ///< on view after the presses, or null
    };
    const Case cases[] = {
        // The video never loads: nothing is paid for it.
        {"--ad-fail load --press MenuToggle@5 --press AdBtn@5", true, nullptr},
        // It will load, but not before the frame the menu opens.
        {"--press MenuToggle@5 --press AdBtn@5", true, nullptr},
        // Shown by the press before it in the same frame, and open at once.
        {"--press MenuToggle@5 --press BuyItemBtn@5", false, "BuyItemScreen"},
    };
    for (const Case& c : cases) {
        const SimResult r = RunSim(std::string("--scene menu --frames 10 --dump-ui --dump-store ") + c.options);
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.out.find(warning) != std::string::npos, c.refused) << c.options << "\n" << r.out;
        EXPECT_EQ(Field(r.out, "refused_presses"), c.refused ? 1 : -1) << c.options << "\n" << r.out;
        EXPECT_LE(Field(r.out, "Coin"), 0) << c.options << "\n" << r.out;
        if (c.shown) {
            EXPECT_NE(Entry(r.out, c.shown), "") << c.options << "\n" << r.out;
        }
    }
}

TEST(MenuDrive, BadMenuOptionsAreRefusedWithOneLine)
{
    for (const char* bad :
         {"--press MenuToggle", "--press MenuToggle@0", "--press @3", "--press MenuToggle@x", "--ad-fail=later"}) {
        const SimResult r = RunSim(std::string("--scene menu ") + bad);
        EXPECT_EQ(r.code, 2) << bad << "\n" << r.out;
        EXPECT_NE(r.out.find("brickfield-sim: --"), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

} // namespace
