/*
 * Calls the manager's item selection directly, or lets its routine run, and checks which pickups
 * turn up and when. Plain tagged objects replace the balls and the boss, so the ball count stays
 * where the case puts it. Both cases empty the layout and the manager's Ball before the first
 * frame, then put out the tagged objects and run a frame before anything is measured.
 */
#include "powerups/PowerupsFixture.h"

#include "store/Keys.h"

#include <set>

namespace {
using namespace powerups;

/// Stands in for the ball count: plain objects tagged "ball" that never move or get lost.
void PutBalls(GameHarness& game, int n)
{
    for (int i = 0; i < n; ++i)
        game.engine().CreateObject("StandInBall").SetTag(Tags::Ball);
}

struct DropCase
{
    int balls;
    std::set<std::string> kinds;
};

TEST(BossDrop, TheKindsOfferedDependOnTheNumberOfBalls)
{
    const std::set<std::string> single = {"Item_Ball(Clone)", "Item_Bullet(Clone)"};
    const std::set<std::string> several = {"Item_BallUP(Clone)", "Item_BallDW(Clone)", "Item_Long(Clone)"};
    const DropCase cases[] = {{0, {}}, {1, single}, {2, several}, {4, several}};
    for (const DropCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.balls) + " balls");
        GameHarness game{{.stage = 1}};
        HideLayout(game);
        Manager(game).Ball = {};
        PutBalls(game, c.balls);
        game.RunFrames(1);
        // Forty calls give each offered kind room to turn up: were three kinds drawn evenly, one
        // would be missing with a chance of about 3 * (2/3)^40, under one in a million.
        for (int i = 0; i < 40; ++i)
            Manager(game).ItemSerect();
        game.RunFrames(1);
        std::set<std::string> kinds;
        for (GameObject* p : game.WithTag(Tags::Pickup))
            kinds.insert(p->name);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(game.Count(Tags::Pickup), c.balls == 0 ? 0 : 40);
    }
}

TEST(BossDrop, DropsEveryTenSecondsOfGameTimeAndWaitsWhileThePanelIsOpen)
{
    GameHarness game{{.stage = 1}};
    HideLayout(game);
    GameManager& gm = Manager(game);
    gm.Ball = {};
    game.engine().CreateObject("StandInBoss").SetTag(Tags::BOSS);
    PutBalls(game, 1);
    game.RunFrames(1);
    ASSERT_EQ(gm.RunningRoutines("ItemController"), 1);
    gm.StopRoutine("BOSS_BULLET"); // enemy fire is not under test here
    EXPECT_FALSE(gm.Item_Ball->activeSelf()) << "templates hidden before the first drop";
    const double t0 = game.Time();

    Watch drops(game, Tags::Pickup);
    drops.Run(12.0);
    ASSERT_EQ(drops.seen.size(), 1u);
    EXPECT_NEAR(drops.seen[0].time - t0, 10.0, 0.5 / 60);

    // The panel opens at 12 s of game time and closes still at 12 s; nine more seconds reach 21,
    // just past the second drop due at 20.
    game.Click("Item_Button");
    drops.Run(5.0);
    EXPECT_EQ(drops.seen.size(), 1u) << "the clock stands still";
    game.Click("Item_Button");
    drops.Run(9.0);
    ASSERT_EQ(drops.seen.size(), 2u);
    EXPECT_NEAR(drops.seen[1].time - t0, 20.0, 0.5 / 60);
    for (const Appearance& drop : drops.seen)
        EXPECT_TRUE(drop.name == "Item_Ball(Clone)" || drop.name == "Item_Bullet(Clone)") << drop.name;
}

} // namespace
