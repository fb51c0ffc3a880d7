// The menu's header while coins arrive, as the interface dump draws it: the
// "+N" plate beside the balance it counts into, never over the game's name.
#include "sim/DumpBoxes.h"
#include "sim/SimProcess.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

/// The drawn rectangle and the text of the one entry named `name`; a negative width when it is not on view.
std::pair<Box, std::string> Entry(const std::string& out, const std::string& name)
{
    std::smatch m;
    const std::regex entry("\\{\"name\":\"" + name + "\",\"text\":\"([^\"]*)\",[^{}]*\"rect\":\\[([^\\]]*)\\]");
    if (!std::regex_search(out, m, entry))
        return {{0, 0, -1, 0}, ""};
    return {Numbers(m[2].str()), m[1].str()};
}

bool Overlap(const Box& a, const Box& b)
{
    return a[0] + kDumpSlack < b[0] + b[2] && b[0] + kDumpSlack < a[0] + a[2] && a[1] + kDumpSlack < b[1] + b[3] &&
           b[1] + kDumpSlack < a[1] + a[3];
}

TEST(MenuHeader, TheArrivingCoinsPlateKeepsClearOfTheNameAndTheBalance)
{
    struct Case
    {
        const char* language;
        const char* amount;
        const char* shown; ///< the plate's text, with the language's separators
        const char* insets;
    };
    const Case cases[] = {
        {"ja", "7000", "+7,000", ""},
        {"en", "2147483647", "+2,147,483,647", ""},
        {"en", "2147483647", "+2,147,483,647", "60,0,60,0"},
        {"ru", "2147483647", "+2\u00a0147\u00a0483\u00a0647", "0,88,0,68"},
        {"zh-TW", "123456789", "+123,456,789", "90,90,90,90"},
        {"ko", "2147483647", "+2,147,483,647", "12,54,12,40"},
        {"es", "2147483647", "+2.147.483.647", "60,0,60,0"},
        {"ar", "2147483647", "+2,147,483,647", ""},
        {"ar", "50", "+50", "90,90,90,90"},
        {"pt-BR", "2147483647", "+2.147.483.647", "0,88,0,68"},
    };
    for (const Case& c : cases) {
        // As the plate pops in (the frame of its largest overshoot) and once it has settled.
        for (int frames : {17, 60}) {
            SCOPED_TRACE(std::string(c.language) + " +" + c.amount + " insets '" + c.insets + "' frame " +
                         std::to_string(frames));
            const SimResult r =
                RunSim(std::string("--scene menu --language ") + c.language +
                       " --set Coin=2147483647 --set BonusToShow=" + c.amount + " --frames " + std::to_string(frames) +
                       " --dump-ui" + (*c.insets ? std::string(" --safe-area ") + c.insets : ""));
            ASSERT_EQ(r.code, 0) << r.out;
            const auto [plate, plateText] = Entry(r.out, "CoinGain");
            const auto [amount, shown] = Entry(r.out, "CoinGainText");
            ASSERT_GT(plate[2], 0) << "the plate is on view: " << r.out;
            EXPECT_EQ(shown, c.shown);
            EXPECT_TRUE(Inside(plate, Field(r.out, "safe")));
            EXPECT_TRUE(Inside(amount, plate));
            for (const char* header : {"HeaderTitle", "CoinIcon", "CoinText"}) {
                const Box other = Entry(r.out, header).first;
                ASSERT_GT(other[2], 0) << header;
                EXPECT_FALSE(Overlap(plate, other)) << header;
            }
        }
    }
}

} // namespace
