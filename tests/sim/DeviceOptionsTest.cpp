// The runner's device options: the same four as the game's, refused the same way.
#include "sim/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SimDeviceOptions, BadValuesExitWithTwoAndOneLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"--language x", "--language: 'x' does not start with a two- or three-letter language"},
        {"--language ja--JP", "--language: 'ja--JP' is not a locale code"},
        {"--day 0", "--day: expected a whole number from 1 to 31, got '0'"},
        {"--day 3.5", "--day: expected a whole number from 1 to 31"},
        {"--safe-area 1,2,3,4,5", "--safe-area: expected L,T,R,B"},
        {"--safe-area 0,1000,0,1000", "leave nothing of the 1080x1920 screen"},
    };
    for (const auto& [args, says] : cases) {
        const SimResult r = RunSim(std::string(args) + " --frames 1");
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find(says), std::string::npos) << args << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << "\n" << r.out;
    }
}

TEST(SimDeviceOptions, TheTitleSpeaksTheDevicesLanguageAndKeepsTheDay)
{
    SimResult r = RunSim("--scene title --language ja-JP --frames 10 --dump-ui");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(R"({"name":"PlayButton Text","text":"プレイ")"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(R"("name":"NetText")"), std::string::npos) << r.out;

    r = RunSim("--scene title --offline --frames 10 --dump-ui");
    EXPECT_NE(r.out.find(R"("name":"NetText")"), std::string::npos) << r.out;

    // Online, the first press of the day opens the bonus and keeps the day; offline it keeps nothing.
    r = RunSim("--scene title --day 17 --press PlayButton@400 --frames 420 --dump-store");
    EXPECT_NE(r.out.find(R"("LastDay":17)"), std::string::npos) << r.out;
    r = RunSim("--scene title --day 17 --offline --press PlayButton@400 --frames 420 --dump-store");
    EXPECT_EQ(r.out.find(R"("LastDay")"), std::string::npos) << r.out;
}

} // namespace
