// Every rate the game draws, bounded on both sides: a chance that drifts
// either way fails. The seeds are fixed, so the counts are too; the bounds
// (4.5 standard deviations) only leave room for another seed.
#include "enemies/EnemyFixture.h"
#include "powerups/PowerupsFixture.h"

#include "vocab/Tags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

void ExpectRate(int hits, int n, double p, const std::string& what)
{
    const double sd = std::sqrt(p * (1 - p) / n);
    const double rate = static_cast<double>(hits) / n;
    EXPECT_NEAR(rate, p, 4.5 * sd) << what << ": " << hits << " of " << n;
}

TEST(DrawnRates, AMeteorShowerStartsOnOneDrawInThreeAtAnEvenColumn)
{
    int meteors = 0;
    std::map<int, int> columns;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        GameHarness game{{.stage = 35, .seed = seed}};
        enemytest::SpawnWatch watch(game);
        watch.RunUntil(5 + 300 + 5); // a hundred draws 3 s apart from the launch, and the last shower's fall
        const auto fallen = watch.Tagged(Tags::Meteo);
        meteors += static_cast<int>(fallen.size());
        for (const auto& m : fallen)
            ++columns[static_cast<int>(m.at.x)];
    }
    ASSERT_EQ(meteors % 3, 0) << "three meteors to a shower";
    const int showers = meteors / 3;
    ExpectRate(showers, 10 * 100, 1.0 / 3, "showers per draw");
    ASSERT_EQ(columns.size(), 8u);
    for (auto [x, n] : columns) {
        EXPECT_GE(x, -4);
        EXPECT_LE(x, 3);
        ExpectRate(n, meteors, 1.0 / 8, "column " + std::to_string(x));
    }
}

TEST(DrawnRates, TheBossDropChoosesEachOfferedKindAlike)
{
    const struct
    {
        int balls;
        std::vector<std::string> kinds;
    } cases[] = {{1, {"Item_Ball(Clone)", "Item_Bullet(Clone)"}},
                 {2, {"Item_BallUP(Clone)", "Item_BallDW(Clone)", "Item_Long(Clone)"}}};
    constexpr int kDrops = 1200;
    for (const auto& c : cases) {
        GameHarness game{{.stage = 1, .seed = 5}};
        powerups::HideLayout(game);
        powerups::Manager(game).Ball = {};
        for (int i = 0; i < c.balls; ++i)
            game.engine().CreateObject("StandInBall").SetTag(Tags::Ball);
        game.RunFrames(1);
        for (int i = 0; i < kDrops; ++i)
            powerups::Manager(game).ItemSerect();
        game.RunFrames(1);
        std::map<std::string, int> seen;
        for (GameObject* p : game.WithTag(Tags::Pickup))
            ++seen[p->name];
        ASSERT_EQ(seen.size(), c.kinds.size()) << c.balls << " balls";
        for (const std::string& kind : c.kinds)
            ExpectRate(seen[kind], kDrops, 1.0 / static_cast<double>(c.kinds.size()), kind);
    }
}

TEST(DrawnRates, PickupsEnterEvenlyAcrossTheWholeWidth)
{
    GameHarness game{{.stage = 1, .seed = 9}};
    powerups::HideLayout(game);
    game.RunFrames(1);
    constexpr int kPickups = 1800;
    for (int i = 0; i < kPickups; ++i)
        powerups::Release(game, "Item_Long");
    game.RunFrames(1);
    std::map<int, int> buckets; // unit-wide strips from -4.5
    float lo = 10, hi = -10;
    for (GameObject* p : game.WithTag(Tags::Pickup)) {
        const float x = p->transform().position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        ++buckets[std::min(8, static_cast<int>(std::floor(x + 4.5f)))];
    }
    EXPECT_GE(lo, -4.5f);
    EXPECT_LE(hi, 4.5f);
    EXPECT_LT(lo, -4.45f) << "the left end is reached";
    EXPECT_GT(hi, 4.45f) << "the right end is reached";
    ASSERT_EQ(buckets.size(), 9u);
    for (auto [strip, n] : buckets)
        ExpectRate(n, kPickups, 1.0 / 9, "strip " + std::to_string(strip));
}

// The launch draws the upward component from 0 to 90 against 9 across, and
// the direction is then kept between 25 and 85 degrees from the horizontal.
TEST(DrawnRates, TheLaunchAngleFollowsItsDraw)
{
    GameHarness game{{.stage = 1, .seed = 2}};
    powerups::HideLayout(game);
    game.RunFrames(1);
    GameObject& ball = powerups::Template(game, "Ball");
    ball.SetActive(true);
    constexpr int kBalls = 2000;
    for (int i = 0; i < kBalls; ++i)
        game.engine().Instantiate(ball, {0, -2, 0});
    game.RunFrames(1);
    int steep = 0, shallow = 0, clamped = 0;
    for (GameObject* b : game.WithTag(Tags::Ball)) {
        const Vector3 v = b->GetComponent<RigidBody>()->velocity();
        const double angle = std::atan2(v.y, v.x) * 180 / M_PI;
        EXPECT_GE(angle, 24.99);
        EXPECT_LE(angle, 85.01);
        steep += angle > 80;
        shallow += angle < 45;
        clamped += angle < 25.01;
    }
    const auto drawnBelow = [](double degrees) { return 9 * std::tan(degrees * M_PI / 180) / 90; };
    ExpectRate(steep, kBalls, 1 - drawnBelow(80), "steeper than 80 degrees");
    ExpectRate(shallow, kBalls, drawnBelow(45), "flatter than 45 degrees");
    ExpectRate(clamped, kBalls, drawnBelow(25), "held at 25 degrees");
}

} // namespace
