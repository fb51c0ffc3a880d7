#include "powerups/PowerupsFixture.h"

#include "play/Ball.h"
#include "powerups/Pickup.h"
#include "store/Keys.h"

#include <climits>

namespace {
using namespace powerups;

struct CatchCase
{
    const char* templateName;
    const char* key;
    int written; ///< with 2 lives
    bool itemSound;
    float speed;
};

TEST(Pickup, EveryCatchPaysTenCoinsAndWritesItsKindsKey)
{
    const CatchCase cases[] = {
        {"Item_Ball", Keys::Ball_Activ, 1, true, -5},        {"Item_BallUP", Keys::Ball_Speed_UP, 1, true, -4},
        {"Item_BallDW", Keys::Ball_Speed_Down, 1, true, -4}, {"Item_Long", Keys::PlayerLong, 1, true, -4},
        {"Item_Bullet", Keys::Bullet_Activ, 1, true, -5},    {"Item_Life", Keys::PlayerLife, 3, false, -4},
    };
    for (const CatchCase& c : cases) {
        SCOPED_TRACE(c.templateName);
        GameHarness game{{.stage = 1, .lives = 2, .store = {{Keys::Coin, 100}}}};
        HideLayout(game);
        game.RunFrames(1);
        GameObject& pickup = Release(game, c.templateName);
        game.RunFrames(1);
        const Vector3 entry = pickup.transform().position();
        EXPECT_FLOAT_EQ(entry.y, 3.0f);
        game.RunFrames(30);
        EXPECT_NEAR(pickup.transform().position().y, 3.0f + c.speed * 0.5f, 1e-3f) << "falls at its kind's speed";
        EXPECT_FLOAT_EQ(pickup.transform().position().x, entry.x) << "straight down";

        pickup.GetComponent<FallingPickup>()->OnTriggerEnter(Collision{Paddle(game)});
        EXPECT_EQ(game.Read(Keys::Coin), 110);
        EXPECT_EQ(game.Read(c.key), c.written);
        EXPECT_EQ(game.SoundCount("item"), c.itemSound ? 1 : 0);
        // A second contact before the removal lands pays nothing more.
        pickup.GetComponent<FallingPickup>()->OnTriggerEnter(Collision{Paddle(game)});
        EXPECT_EQ(game.Read(Keys::Coin), 110);
        game.RunFrames(1);
        EXPECT_EQ(game.Count(Tags::Pickup), 0);
    }
}

TEST(Pickup, CoinsFromACatchStopAtTheLargestBalance)
{
    GameHarness game{{.stage = 1, .store = {{Keys::Coin, INT_MAX - 3}}}};
    HideLayout(game);
    game.RunFrames(1);
    GameObject& pickup = Release(game, "Item_Life");
    game.RunFrames(1);
    pickup.GetComponent<FallingPickup>()->OnTriggerEnter(Collision{Paddle(game)});
    EXPECT_EQ(game.Read(Keys::Coin), INT_MAX);
}

TEST(Pickup, EachCaughtSignalIsTakenUpByItsConsumerOnTheNextFrame)
{
    GameHarness game{{.stage = 1}};
    HideLayout(game);
    KeepBalls(game);
    game.RunFor(5.1); // one ball in play
    ASSERT_EQ(game.Count(Tags::Ball), 1);
    for (const char* kind : {"Item_Ball", "Item_BallUP", "Item_BallDW", "Item_Long", "Item_Bullet"}) {
        GameObject& pickup = Release(game, kind);
        game.RunFrames(1);
        pickup.GetComponent<FallingPickup>()->OnTriggerEnter(Collision{Paddle(game)});
    }
    game.RunFrames(1);
    EXPECT_EQ(game.Read(Keys::Ball_Activ), 0);
    EXPECT_EQ(game.Read(Keys::AddBall), 1);
    EXPECT_EQ(game.Read(Keys::BallSPUP), 1);
    EXPECT_EQ(game.Read(Keys::BallSPDW), 1);
    EXPECT_EQ(game.Read(Keys::PlayerLong), 0);
    EXPECT_EQ(game.Read(Keys::Bullet_Activ), 0);
    EXPECT_EQ(game.Read(Keys::Bullet), 1);

    Watch shots(game, Tags::PlayerShot);
    shots.Run(1.05);
    EXPECT_EQ(game.Count(Tags::Ball), 3);
    EXPECT_FLOAT_EQ(Paddle(game).transform().scale().x, 4.0f);
    EXPECT_EQ(game.Read(Keys::Long_Time), 1);
    EXPECT_EQ(shots.seen.size(), 6u);
    EXPECT_EQ(game.Read(Keys::Bullet), 0);
}

TEST(Pickup, ThePaddleCatchesItThroughItsTriggerAndTheBottomWallTakesAMiss)
{
    GameHarness game{{.stage = 1, .store = {{Keys::Coin, 0}}}};
    HideLayout(game);
    game.RunFrames(1);
    GameObject& caught = Release(game, "Item_Long");
    game.RunFrames(1);
    caught.GetComponent<RigidBody>()->SetPosition({0.5f, -3, 0}); // over the paddle at x 0
    ObjectRef caughtRef(caught);
    EXPECT_TRUE(game.RunUntil([&] { return !caughtRef; }, 2));
    EXPECT_EQ(game.Read(Keys::Coin), 10);
    game.RunFor(0.3);
    EXPECT_FLOAT_EQ(Paddle(game).transform().scale().x, 4.0f);

    GameObject& missed = Release(game, "Item_Ball");
    game.RunFrames(1);
    missed.GetComponent<RigidBody>()->SetPosition({4.5f, -3, 0});
    ObjectRef missedRef(missed);
    EXPECT_TRUE(game.RunUntil([&] { return !missedRef; }, 2));
    EXPECT_EQ(game.Read(Keys::Coin), 10);
    EXPECT_EQ(game.Read(Keys::AddBall), 0);
    EXPECT_EQ(game.SoundCount("item"), 1);
}

TEST(Pickup, PickupsInFlightVanishAsSoonAsTheLastBallIsLost)
{
    GameHarness game{{.stage = 1, .lives = 2}};
    HideLayout(game);
    game.RunFor(5.1);
    Release(game, "Item_Ball");
    Release(game, "Item_Bullet");
    game.RunFrames(1);
    ASSERT_EQ(game.Count(Tags::Pickup), 2);
    LoseBall(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.Read(Keys::Retry) == 1; }, 1));
    EXPECT_EQ(game.Read(Keys::PlayerLife), 1);
    EXPECT_EQ(game.Count(Tags::Pickup), 0) << "gone in the frame that raised Retry";
}

TEST(Pickup, PickupsGoWhenTheStageIsClearedOrLost)
{
    for (const char* key : {Keys::IsGameClear, Keys::IsGameOver}) {
        GameHarness game{{.stage = 1}};
        HideLayout(game);
        game.RunFrames(1);
        Release(game, "Item_BallUP");
        game.RunFrames(1);
        game.Write(key, 1);
        game.RunFrames(1);
        EXPECT_EQ(game.Count(Tags::Pickup), 0) << key;
    }
}

} // namespace
