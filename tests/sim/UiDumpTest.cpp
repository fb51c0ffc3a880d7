// The interface dump's rectangles: canvas units from the top-left, y downwards,
// with the cut-outs' insets in the same units.
#include "sim/DumpBoxes.h"
#include "sim/SimProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <sstream>
#include <vector>

namespace {

struct Rects
{
    Box rect, touch;
};

/// The drawn and touch rectangles of every entry named `name` (or starting with it, with `prefix`).
std::vector<Rects> Entries(const std::string& out, const std::string& name, bool prefix = false)
{
    const std::regex entry("\\{\"name\":\"" + name + (prefix ? "[^\"]*" : "") +
                           "\",[^{}]*\"rect\":\\[([^\\]]*)\\],\"touch\":\\[([^\\]]*)\\]");
    std::vector<Rects> found;
    for (std::sregex_iterator it(out.begin(), out.end(), entry), end; it != end; ++it)
        found.push_back({Numbers((*it)[1].str()), Numbers((*it)[2].str())});
    return found;
}

TEST(UiDump, RectanglesAreCanvasUnitsFromTheTopLeftInsideTheInsets)
{
    struct Case
    {
        const char* insets; ///< L,T,R,B, or empty for none
        Box expected;       ///< as the dump gives them back
    };
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"60,0,60,0", {60, 0, 60, 0}},
        {"0,88,0,68", {0, 88, 0, 68}},
        {"30,90,10,40", {30, 90, 10, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insets);
        const SimResult r = RunSim(std::string("--stage 1 --frames 3 --dump-ui") +
                                   (*c.insets ? std::string(" --safe-area ") + c.insets : ""));
        ASSERT_EQ(r.code, 0) << r.out;
        const Box& in = c.expected;
        EXPECT_EQ(Field(r.out, "insets"), in);
        const Box safe{in[0], in[1], 1080 - in[0] - in[2], 1920 - in[1] - in[3]};
        EXPECT_EQ(Field(r.out, "safe"), safe);
        // The panel that follows the safe area covers it exactly.
        const auto area = Entries(r.out, "SafeArea");
        ASSERT_EQ(area.size(), 1u) << r.out;
        EXPECT_EQ(area[0].rect, safe);
        // The pause control sits at the top right, the steering slider at the bottom.
        const auto pause = Entries(r.out, "PauseBtn");
        const auto slider = Entries(r.out, "Slider");
        ASSERT_EQ(pause.size(), 1u) << r.out;
        ASSERT_EQ(slider.size(), 1u) << r.out;
        EXPECT_LT(pause[0].rect[1], 400) << "y grows downwards";
        EXPECT_GT(pause[0].rect[0], 700);
        EXPECT_GT(slider[0].rect[1], 1500);
        // A finger finds them a little past their drawn edges, and still inside the safe area.
        for (const Rects* control : {&pause[0], &slider[0]}) {
            EXPECT_TRUE(Inside(control->rect, control->touch));
            EXPECT_GE(control->touch[3], 144 - kDumpSlack);
            EXPECT_TRUE(Inside(control->touch, safe));
        }
        EXPECT_GE(pause[0].touch[2], 144 - kDumpSlack);
    }
}

TEST(UiDump, AStageButtonScrolledPartlyOutOfTheListIsTouchedOnlyInsideIt)
{
    const SimResult r = RunSim("--scene menu --set CLEAR=20 --frames 2 --dump-ui");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto view = Entries(r.out, "ScrollView");
    ASSERT_EQ(view.size(), 1u) << r.out;
    const auto stages = Entries(r.out, "Stage[0-9]", true);
    ASSERT_GT(stages.size(), 8u) << r.out;
    bool cut = false;
    for (const Rects& s : stages) {
        EXPECT_TRUE(Inside(s.touch, view[0].rect));
        EXPECT_TRUE(Inside(s.rect, view[0].rect));
        cut = cut || s.touch[3] < 190 - 0.05f;
    }
    EXPECT_TRUE(cut) << "a row lies across the list's edge";
}

/// One entry's text, pressable flag and drawn rectangle; an empty name when the dump has none by that name.
struct Entry
{
    std::string name, text;
    bool pressable = false;
    Box rect{};
};

Entry Find(const std::string& out, const std::string& name)
{
    std::smatch m;
    const std::regex entry("\\{\"name\":\"" + name +
                           "\",\"text\":\"([^\"]*)\",\"pressable\":(true|false),\"rect\":\\[([^\\]]*)\\]");
    if (!std::regex_search(out, m, entry))
        return {};
    return {name, m[1].str(), m[2].str() == "true", Numbers(m[3].str())};
}

bool Overlap(const Box& a, const Box& b)
{
    return a[0] < b[0] + b[2] - kDumpSlack && b[0] < a[0] + a[2] - kDumpSlack && a[1] < b[1] + b[3] - kDumpSlack &&
           b[1] < a[1] + a[3] - kDumpSlack;
}

TEST(UiDump, TheTopRowsHoldLevelTimeBalanceAndPauseApartForAnyBalanceLanguageAndCutOuts)
{
    const char* const languages[] = {"ja", "en", "ru", "zh-TW", "ko", "es", "ar", "pt", "fr"};
    const char* const balances[] = {"0", "12345", "2147483647"};
    const char* const insets[] = {"", "0,100,0,70", "120,90,120,60"};
    const char* const row[] = {"levelText", "timer", "coin", "CoinIcon", "lifeText", "PauseBtn"};
    for (const char* language : languages)
        for (const std::string balance : balances)
            for (const char* inset : insets) {
                SCOPED_TRACE(std::string(language) + ", " + balance + " coins, insets " + inset);
                const SimResult r =
                    RunSim(std::string("--stage 12 --frames 330 --dump-ui --language ") + language +
                           " --set Coin=" + balance + (*inset ? std::string(" --safe-area ") + inset : ""));
                ASSERT_EQ(r.code, 0) << r.out;
                const Box safe = Field(r.out, "safe");
                std::vector<Entry> shown;
                for (const char* name : row) {
                    shown.push_back(Find(r.out, name));
                    ASSERT_EQ(shown.back().name, name) << r.out;
                    EXPECT_GT(shown.back().rect[2], 0) << name;
                    EXPECT_TRUE(Inside(shown.back().rect, safe)) << name;
                }
                std::string digits = shown[2].text; // grouped as the language groups them
                std::erase_if(digits, [](char ch) { return ch < '0' || ch > '9'; });
                EXPECT_EQ(digits, balance);
                for (size_t i = 0; i < shown.size(); ++i)
                    for (size_t j = i + 1; j < shown.size(); ++j)
                        EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect))
                            << shown[i].name << " and " << shown[j].name;
            }
}

TEST(UiDump, ThePauseControlIsNotPressableWhileTheItemPanelIsOpen)
{
    const SimResult open = RunSim("--stage 12 --press Item_Button@330 --frames 332 --dump-ui");
    ASSERT_EQ(open.code, 0) << open.out;
    ASSERT_EQ(Find(open.out, "Item_Panel").name, "Item_Panel") << open.out;
    const Entry pause = Find(open.out, "PauseBtn");
    ASSERT_EQ(pause.name, "PauseBtn") << open.out;
    EXPECT_FALSE(pause.pressable);
    const SimResult closed = RunSim("--stage 12 --press Item_Button@330 --press Item_Close@332 --frames 334 --dump-ui");
    ASSERT_EQ(closed.code, 0) << closed.out;
    EXPECT_TRUE(Find(closed.out, "PauseBtn").pressable);
}

} // namespace
