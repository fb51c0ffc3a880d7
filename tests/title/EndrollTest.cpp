/*
 * Plays the "Complete" scene and logs each change of its text with the time it appeared, then
 * checks the timing and that the button leads to the title.
 */
#include "harness/GameHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(Endroll, ShowsACardEveryFiveSecondsThenTheTitleButton)
{
    GameHarness game{{.scene = "Complete"}};
    game.RunFrames(1);
    const double t0 = game.Time();
    std::vector<std::pair<double, std::string>> cards;
    double buttonAt = -1;
    game.RunUntil(
        [&] {
            std::string text = game.Label("endrollText");
            // The text is sampled repeatedly, so a card is added only when it differs from the
            // last one.
            if (cards.empty() || cards.back().second != text)
                cards.emplace_back(game.Time() - t0, text);
            if (buttonAt < 0 && game.Find("TitleButton"))
                buttonAt = game.Time() - t0;
            return buttonAt >= 0;
        },
        45);
    // Fatal on a mismatch, because the lines below index up to card 7.
    ASSERT_EQ(cards.size(), 8u);
    EXPECT_EQ(cards[0].second, "STAFF\nMORVELLE");
    EXPECT_EQ(cards[7].second, "PRODUCTION\nMORVELLE");
    EXPECT_NE(cards[5].second.find("AND YOU"), std::string::npos);
    // Card i is due at 5 * i seconds, so the last appears at 35 and the button at 40, inside the
    // limit of 45.
    for (size_t i = 1; i < cards.size(); ++i)
        EXPECT_NEAR(cards[i].first, 5.0 * static_cast<double>(i), 0.05) << i;
    EXPECT_NEAR(buttonAt, 40.0, 0.05);
    auto& anim = *game.Get("endrollText").GetComponent<Animator>();
    EXPECT_EQ(anim.TimesFired("TextTrigger"), 8);
    game.Click("TitleButton");
    game.RunFrames(1);
    EXPECT_EQ(game.engine().activeScene(), "title");
}

} // namespace
