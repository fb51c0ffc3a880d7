/*
 * Starts shot series by writing the activation signal or by using the item in the panel, and
 * records the shots frame by frame to check how many volleys come, when, how wide and with what
 * sound. A Watch must exist before the frames it is to record; Volleys then groups its
 * appearances. Intervals count from the frame that takes the signal up, or from the closing of the
 * panel if the clock stood still.
 */
#include "powerups/PowerupsFixture.h"

#include "store/Keys.h"

#include <map>
#include <set>

namespace {
using namespace powerups;

struct VolleyCase
{
    int level; ///< 0: "BuLevel" never written
    int volleys;
    double interval;
    std::set<float> offsets; ///< x of the shots of one volley, from the paddle
};

/// The shot appearances grouped by the frame they appeared in.
std::map<double, std::vector<Appearance>> Volleys(const std::vector<Appearance>& shots)
{
    // Exact doubles work as keys because shots polled after the same frame carry the same game
    // time, and the map's order is the order of firing.
    std::map<double, std::vector<Appearance>> out;
    for (const Appearance& a : shots)
        out[a.time].push_back(a);
    return out;
}

TEST(ShotSeries, TheBoostLevelSetsTheVolleysTheirIntervalAndTheirWidth)
{
    const VolleyCase cases[] = {
        {0, 3, 0.3, {-0.5f, 0.5f}},
        {8, 10, 0.3, {-0.5f, 0.5f}},
        {9, 12, 0.3, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {10, 20, 0.15, {-1.5f, -0.5f, 0.5f, 1.5f}},
    };
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE("BuLevel " + std::to_string(c.level));
        HarnessOptions options{.stage = 1};
        if (c.level != 0)
            options.store = {{Keys::BuLevel, c.level}};
        GameHarness game{options};
        HideLayout(game);
        game.RunFrames(1);
        // Off the centre, so shots placed by world position instead of by the paddle would show;
        // the 1.0 is taken off again when the offsets are gathered.
        game.DragSlider("Slider", 1.0f);
        game.Write(Keys::Bullet_Activ, 1);
        Watch shots(game, Tags::PlayerShot);
        shots.Run(1.0 / 60);
        const double t0 = game.Time();
        EXPECT_EQ(game.Read(Keys::Bullet_Activ), 0);

        // The running flag holds from the first cycle to the last volley.
        bool flagHeld = true;
        // Stops half a frame short of the last volley so that rounding in the summed time cannot
        // run into it: at level 10 it is due at 20 * 0.15 = 3.0 s, and the single frame after the
        // loop must bring it.
        while (game.Time() < t0 + c.volleys * c.interval - 0.5 / 60) {
            flagHeld &= game.Read(Keys::Bullet) == 1;
            shots.Run(1.0 / 60);
        }
        EXPECT_TRUE(flagHeld);
        shots.Run(1.0 / 60);
        EXPECT_EQ(game.Read(Keys::Bullet), 0) << "cleared with the last volley";
        shots.Run(1.0);

        auto volleys = Volleys(shots.seen);
        ASSERT_EQ(static_cast<int>(volleys.size()), c.volleys);
        int k = 1;
        for (auto& [time, volley] : volleys) {
            EXPECT_NEAR(time - t0, k * c.interval, 0.5 / 60) << "volley " << k;
            std::set<float> offsets;
            for (const Appearance& shot : volley) {
                offsets.insert(shot.position.x - 1.0f);
                EXPECT_FLOAT_EQ(shot.position.y, -4.5f);
            }
            EXPECT_EQ(offsets, c.offsets) << "volley " << k;
            EXPECT_EQ(volley.size(), c.offsets.size());
            ++k;
        }
        EXPECT_EQ(game.SoundCount("bulletPlayer"), c.volleys);
    }
}

TEST(ShotSeries, ASeriesStartedWithThePanelOpenIsSilentForItsFirstCycle)
{
    GameHarness game{{.stage = 1, .store = {{Keys::Bullet_Qua, 1}}}};
    HideLayout(game);
    KeepBalls(game);
    game.RunFor(5.5);
    game.Click("Item_Button");
    game.Click("Bullet_Btn");
    Watch shots(game, Tags::PlayerShot);
    shots.Run(1.0);
    EXPECT_EQ(game.Read(Keys::Bullet), 1);
    EXPECT_EQ(game.SoundCount("bulletPlayer"), 0);
    EXPECT_TRUE(shots.seen.empty());

    game.Click("Item_Button");
    const double closed = game.Time();
    shots.Run(1.5);
    auto volleys = Volleys(shots.seen);
    ASSERT_EQ(volleys.size(), 3u);
    EXPECT_NEAR(volleys.begin()->first - closed, 0.3, 0.5 / 60);
    // Three volleys but two sounds: the cycle begun under the open panel fires its shots after the
    // closing, without the sound.
    EXPECT_EQ(game.SoundCount("bulletPlayer"), 2);
}

TEST(ShotSeries, LosingTheLastBallEndsTheSeriesAndShotsInFlightFlyOn)
{
    // Level 10 fires for 20 * 0.15 = 3.0 s, so a loss after about one second leaves volleys that
    // must not come, and the 2.5 s watched at the end outlast them.
    GameHarness game{{.stage = 1, .lives = 2, .store = {{Keys::BuLevel, 10}}}};
    HideLayout(game);
    game.RunFor(5.5);
    game.Write(Keys::Bullet_Activ, 1);
    game.RunFor(1.0);
    auto inFlight = game.WithTag(Tags::PlayerShot);
    ASSERT_FALSE(inFlight.empty());
    ObjectRef latest(inFlight.back());

    LoseBall(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.Read(Keys::Retry) == 1; }, 1));
    game.RunFrames(1);
    EXPECT_EQ(game.Read(Keys::Bullet), 0);
    EXPECT_TRUE(latest) << "a shot already fired flies on";

    GameObject& late = *game.engine().Instantiate(Template(game, "Bullet"), {0, -4.5f, 0});
    ObjectRef lateRef(late);
    // Built after the late shot, so that one counts as already there and not as a new volley.
    Watch shots(game, Tags::PlayerShot);
    shots.Run(1.0 / 60);
    EXPECT_FALSE(lateRef) << "a shot that appears while Retry is 1 goes at once";
    shots.Run(2.5);
    EXPECT_TRUE(shots.seen.empty()) << "no volley after the loss";
}

TEST(ShotSeries, AShotGoesAtItsFirstCollisionAndBreaksAnItemBlock)
{
    GameHarness game{{.stage = 1}};
    HideLayout(game);
    // Three hit points match the three volleys of a series without a boost level, so a shot that
    // missed or counted twice would break the block too late or too early.
    ItemBlockAt(game, BlockKind::ItemBall, {0.5f, 4, 0}, 3); // in the right lane of the paddle at 0
    game.RunFrames(1);
    game.Write(Keys::Bullet_Activ, 1);
    // Three volleys, each putting one shot into the block; the last one lands
    // 0.9 s after the signal plus 0.4 s of flight.
    game.RunFor(1.2);
    EXPECT_TRUE(game.Find("TestItemBlock"));
    EXPECT_TRUE(game.RunUntil([&] { return !game.Find("TestItemBlock"); }, 0.3));
    game.RunFrames(1);
    EXPECT_EQ(game.Count(Tags::Pickup), 1);
    game.RunFor(0.8);
    EXPECT_EQ(game.Count(Tags::PlayerShot), 0) << "every shot went at the block or the top wall";
}

} // namespace
