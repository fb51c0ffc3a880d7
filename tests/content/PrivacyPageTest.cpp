// The privacy policy shipped with the game must say what this build does.
#include "content/Scenes.h"
#include "content/StageLayouts.h"
#include "services/AnalyticsManager.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::string ShippedPolicy()
{
    std::ifstream in(DefaultAssetsDir() / kShippedPrivacyPage);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PrivacyPage, NamesEveryAnalyticsEventEveryFieldSentTheSaveAndThatNothingIsSentByDefault)
{
    const std::string page = ShippedPolicy();
    ASSERT_FALSE(page.empty()) << "no " << kShippedPrivacyPage << " in " << DefaultAssetsDir();
    for (const char* event : {AnalyticsManager::EVENT_AD_REWARD_GET, AnalyticsManager::EVENT_AD_REWARD_CANCEL,
                              AnalyticsManager::EVENT_GAME_BOSS_1, AnalyticsManager::EVENT_GAME_BOSS_5,
                              AnalyticsManager::EVENT_GAME_CLEAR, "app_open"})
        EXPECT_NE(page.find(event), std::string::npos) << event;
    EXPECT_NE(page.find("save.db"), std::string::npos);
    EXPECT_NE(page.find("sends nothing"), std::string::npos);
    // Every field of a batch, and where unsent events wait.
    for (const char* field : {"<code>install</code>", "<code>version</code>", "<code>language</code>",
                              "<code>name</code>", "<code>seq</code>", "<code>time</code>", "<code>params</code>",
                              "save.db.events", "local storage"})
        EXPECT_NE(page.find(field), std::string::npos) << field;
    // Read offline and fetching nothing itself: no outside script, style, picture or font.
    EXPECT_FALSE(std::regex_search(page, std::regex(R"((src|href)\s*=\s*["']?(https?:)?//)")));
}

} // namespace
