// Every pressable control on every screen, under several sets of cut-outs:
// its touch area lies inside the safe area, is a fingertip (132 canvas units,
// 44 CSS px on a 360-px-wide phone) in both directions, and meets no other
// control's; every text on view lies inside the safe area too.
#include "sim/DumpBoxes.h"
#include "sim/SimProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kFingertip = 132;

struct Control
{
    std::string name;
    Box touch;
};

/// Every entry on view that shows a text, with its drawn rectangle.
std::vector<Control> Texts(const std::string& out)
{
    const std::regex entry("\\{\"name\":\"([^\"]*)\",\"text\":\"(?:[^\"\\\\]|\\\\.)+\",\"pressable\":(?:true|false),"
                           "\"rect\":\\[([^\\]]*)\\]");
    std::vector<Control> found;
    for (std::sregex_iterator it(out.begin(), out.end(), entry), end; it != end; ++it)
        found.push_back({(*it)[1].str(), Numbers((*it)[2].str())});
    return found;
}

std::vector<Control> Pressable(const std::string& out)
{
    const std::regex entry("\\{\"name\":\"([^\"]*)\",\"text\":\"(?:[^\"\\\\]|\\\\.)*\",\"pressable\":true,"
                           "\"rect\":\\[[^\\]]*\\],\"touch\":\\[([^\\]]*)\\]");
    std::vector<Control> found;
    for (std::sregex_iterator it(out.begin(), out.end(), entry), end; it != end; ++it)
        found.push_back({(*it)[1].str(), Numbers((*it)[2].str())});
    return found;
}

bool Overlap(const Box& a, const Box& b)
{
    return a[0] + kDumpSlack < b[0] + b[2] && b[0] + kDumpSlack < a[0] + a[2] && a[1] + kDumpSlack < b[1] + b[3] &&
           b[1] + kDumpSlack < a[1] + a[3];
}

std::string Show(const Box& b)
{
    std::ostringstream s;
    s << '[' << b[0] << ',' << b[1] << ',' << b[2] << ',' << b[3] << ']';
    return s.str();
}

TEST(TouchArea, EveryControlIsAFingertipInsideTheSafeAreaAndClearOfItsNeighbours)
{
    struct Screen
    {
        const char* name;
        const char* run;
        const char* expects; ///< a control that must be among them: the run reached the screen
    };
    const Screen screens[] = {
        {"title", "--scene title --frames 10", "SettingButton"},
        {"bonus panel", "--scene title --day 17 --press PlayButton@5 --frames 60", "NoThanksButton"},
        {"settings", "--scene title --press SettingButton@5 --frames 30", "Vibration"},
        {"settings, right to left", "--scene title --language ar --press SettingButton@5 --frames 30", "Vibration"},
        {"stage list", "--scene menu --set CLEAR=20 --frames 10", "MenuToggle"},
        {"menu", "--scene menu --press MenuToggle@2 --frames 30", "GameInfoBtn"},
        {"shop", "--scene menu --set Coin=100000 --press MenuToggle@2 --press BuyItemBtn@10 --frames 40", "HPBuyBtn"},
        {"boosts", "--scene menu --set Coin=100000 --press MenuToggle@2 --press BoostBtn@10 --frames 40", "LongBuyBtn"},
        {"owned items", "--scene menu --press MenuToggle@2 --press ItemPosBtn@10 --frames 40", "MenuToggle"},
        {"how to play", "--scene menu --press MenuToggle@2 --press GameInfoBtn@10 --frames 40", "PrivacyBtn"},
        {"stage", "--stage 1 --frames 10", "PauseBtn"},
        {"item panel",
         "--stage 1 --set Long_Qua=2 --set SpUP_Qua=2 --set SpDW_Qua=2 --set Bullet_Qua=2 --set AddBall_Qua=2 "
         "--set HP_Qua=2 --frames 410 --press Item_Button@401",
         "HPBtn"},
        {"pause", "--stage 1 --press PauseBtn@5 --frames 30", "PauseTitleBtn"},
        {"game over", "--stage 1 --set PlayerLife=1 --autoplay --bot-error 9 --frames 3000", "Title_Button"},
        {"end roll", "--scene Complete --frames 2600", "TitleButton"},
    };
    // Canvas units of the 1080 x 1920 screen the runner reports: the last three are 90 px on a 540 x 960 window.
    const char* insets[] = {
        "", "60,0,60,0", "0,88,0,68", "90,90,90,90", "180,0,180,0", "0,180,0,180", "180,180,180,180"};
    for (const Screen& screen : screens) {
        for (const char* in : insets) {
            SCOPED_TRACE(std::string(screen.name) + " with insets " + in);
            const SimResult r =
                RunSim(std::string(screen.run) + " --dump-ui" + (*in ? std::string(" --safe-area ") + in : ""));
            ASSERT_EQ(r.code, 0) << r.out;
            const Box safe = Field(r.out, "safe");
            const std::vector<Control> controls = Pressable(r.out);
            bool reached = false;
            for (size_t i = 0; i < controls.size(); ++i) {
                const Control& c = controls[i];
                reached = reached || c.name == screen.expects;
                EXPECT_TRUE(Inside(c.touch, safe)) << c.name << ' ' << Show(c.touch) << " outside " << Show(safe);
                EXPECT_GE(c.touch[2], kFingertip - kDumpSlack) << c.name << " is too narrow: " << Show(c.touch);
                EXPECT_GE(c.touch[3], kFingertip - kDumpSlack) << c.name << " is too low: " << Show(c.touch);
                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(Overlap(c.touch, controls[j].touch))
                        << c.name << ' ' << Show(c.touch) << " meets " << controls[j].name << ' '
                        << Show(controls[j].touch);
            }
            EXPECT_TRUE(reached) << screen.expects << " not on view:\n" << r.out;
            const std::vector<Control> texts = Texts(r.out);
            EXPECT_FALSE(texts.empty()) << "no text read from:\n" << r.out;
            for (const Control& t : texts)
                EXPECT_TRUE(Inside(t.touch, safe))
                    << t.name << "'s text " << Show(t.touch) << " outside " << Show(safe);
        }
    }
}

} // namespace
