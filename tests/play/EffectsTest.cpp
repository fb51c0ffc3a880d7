// What the behaviours tell the picture: which moments of play publish an
// effect, about which object, and that only the last frame's are kept.
#include "enemies/EnemyFixture.h"
#include "harness/GameHarness.h"

#include "play/Block.h"
#include "play/GameOver.h"
#include "powerups/ItemBlock.h"
#include "powerups/Pickup.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

using namespace enemytest;

// The tests cause a moment of play, mostly by calling a collision handler directly, and then read
// the engine's effect queue through Of, which copies out the effects of one kind. Reading must
// come before the next frame, because a frame starts by emptying the queue. Within one frame
// effects add up, so running a frame between two steps is also how a test separates their effects.
std::vector<Effect> Of(GameHarness& game, EffectKind kind)
{
    std::vector<Effect> out;
    for (const Effect& e : game.engine().effects().items())
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

template <class B> GameObject& BlockOf(GameHarness& game, int hp)
{
    auto& o = game.engine().CreateObject("TestBlock");
    o.transform().SetPosition({1.5f, 4, 0});
    o.transform().SetScale({2, 1, 1});
    o.AddComponent<Renderer>("block", Color{0.2f, 0.4f, 0.6f, 1}).size = {0.9f, 0.4f, 0.5f};
    o.AddComponent<B>().HP = static_cast<int8_t>(hp);
    return o;
}

template <class B> void BlocksTellEveryHitAndTheirBreak()
{
    GameHarness game{{.stage = 0}};
    GameObject& block = BlockOf<B>(game, 3);
    game.RunFrames(1);
    // The handler is called without physics, and the block stands in as the other body of its own
    // collision.
    auto hit = [&] { block.GetComponent<B>()->OnCollisionEnter(Collision{block}); };

    hit();
    auto hits = Of(game, EffectKind::BlockHit);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].amount, 2) << "hit points left";
    EXPECT_EQ(hits[0].object, block.handle());
    EXPECT_FLOAT_EQ(hits[0].position.x, 1.5f);
    EXPECT_FLOAT_EQ(hits[0].size.x, 1.8f) << "as drawn: the model's size times the scale";
    EXPECT_FLOAT_EQ(hits[0].color.b, 0.6f);

    game.RunFrames(1);
    EXPECT_TRUE(game.engine().effects().items().empty()) << "a frame begins with none";
    hit();
    hit();
    // Of these two hits, the first takes the block from 2 to 1 and tells BlockHit, the second
    // takes it to 0 and tells BlockBroken instead. A breaking hit does not count as both.
    EXPECT_EQ(Of(game, EffectKind::BlockHit).size(), 1u);
    ASSERT_EQ(Of(game, EffectKind::BlockBroken).size(), 1u);
    EXPECT_EQ(Of(game, EffectKind::BlockBroken)[0].object, block.handle());
    hit(); // still there until the frame ends: no second break
    EXPECT_EQ(Of(game, EffectKind::BlockBroken).size(), 1u);
}

TEST(Effects, BlocksAndItemBlocksTellEveryHitAndTheirBreak)
{
    {
        SCOPED_TRACE("block");
        BlocksTellEveryHitAndTheirBreak<Block>();
    }
    {
        SCOPED_TRACE("item block");
        BlocksTellEveryHitAndTheirBreak<ItemBallTag>();
    }
}

TEST(Effects, BossesTellCountedHitsAndHowTheyBreak)
{
    struct Case
    {
        int stage;
        const char* enemy;
        int main; ///< the BossBroken amount: 1 for a main body
    };
    for (const Case& c : {Case{10, "BOSS1", 1}, Case{40, "PG3", 0}, Case{50, "BOSS4_sub2", 0}}) {
        SCOPED_TRACE(c.enemy);
        GameHarness game{{.stage = c.stage}};
        // At 2 seconds the ball has not been launched yet. By 5.6 it has, and the same hit counts.
        RunUntilTime(game, 2);
        Hit(game, c.enemy); // no ball in play: not a hit, nothing to show
        EXPECT_TRUE(Of(game, EffectKind::BossHit).empty());

        RunUntilTime(game, 5.6);
        ASSERT_GE(game.Count("ball"), 1);
        GameObject& enemy = game.Get(c.enemy);
        // Setting the hit points makes the amount below independent of the boss's own strength: 5
        // less one hit leaves 4.
        HitPointsOf(game, c.enemy).enemyHP = 5;
        Hit(game, c.enemy);
        ASSERT_EQ(Of(game, EffectKind::BossHit).size(), 1u);
        EXPECT_EQ(Of(game, EffectKind::BossHit)[0].object, enemy.handle());
        EXPECT_EQ(Of(game, EffectKind::BossHit)[0].amount, 4);

        Kill(game, c.enemy);
        auto broken = Of(game, EffectKind::BossBroken);
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(broken[0].object, enemy.handle());
        EXPECT_EQ(broken[0].amount, c.main);
        EXPECT_GT(broken[0].size.x, 0.5f);
    }
}

TEST(Effects, TheLastBallLostAndCoinsWonAreTold)
{
    GameHarness game{{.stage = 1}};
    game.autopilot = true;
    ASSERT_TRUE(game.RunUntil([&] { return game.Count("ball") == 1; }, 6));
    // Writing this key brings two more balls into play within the 1.1 seconds, so two can be lost
    // before the loss that matters.
    game.Write(Keys::Ball_Activ, 1);
    game.RunFor(1.1);
    auto balls = game.WithTag("ball");
    ASSERT_EQ(balls.size(), 3u);
    auto& wall = game.Component<GameOver>("Wall Bottom");
    wall.OnCollisionEnter(Collision{*balls[0]});
    EXPECT_TRUE(Of(game, EffectKind::BallLost).empty()) << "a spare ball is no loss";
    // The frame lets the lost ball leave play before the next one hits the wall. Without it the
    // wall could still count it.
    game.RunFrames(1);
    wall.OnCollisionEnter(Collision{*balls[1]});
    game.RunFrames(1);
    // Copied right before the collision, since the ball moves with each frame and the effect must
    // carry the place where it was lost.
    const Vector3 at = balls[2]->transform().position();
    wall.OnCollisionEnter(Collision{*balls[2]});
    ASSERT_EQ(Of(game, EffectKind::BallLost).size(), 1u);
    EXPECT_FLOAT_EQ(Of(game, EffectKind::BallLost)[0].position.x, at.x);

    game.RunFrames(1);
    GameObject* pickupTemplate = nullptr;
    // The template is looked up among all the engine's objects, and the isTemplate check keeps an
    // ordinary object of that name from being taken for it.
    for (GameObject* o : game.engine().objects())
        if (o->isTemplate() && o->name == "Item_Long")
            pickupTemplate = o;
    ASSERT_TRUE(pickupTemplate);
    pickupTemplate->SetActive(true);
    GameObject& pickup = *game.engine().Instantiate(*pickupTemplate, {2, -5, 0});
    // The player's touch is delivered directly, so the pickup is still at x = 2 when its coins are
    // told.
    pickup.GetComponent<FallingPickup>()->OnTriggerEnter(Collision{game.Get("Player")});
    auto coins = Of(game, EffectKind::Coins);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].amount, FallingPickup::kCoins);
    EXPECT_FLOAT_EQ(coins[0].position.x, 2);
}

TEST(Effects, AFramesEffectsBeyondTheQueuesRoomAreDropped)
{
    EffectQueue q;
    // The amount carries the index, which shows which effects survived. Indices from kCapacity on
    // find no room, so the last one kept is kCapacity - 1; had the oldest been pushed out instead,
    // it would be kCapacity + 4.
    for (size_t i = 0; i < EffectQueue::kCapacity + 5; ++i)
        q.Publish({EffectKind::BlockHit, {}, {}, {}, {}, static_cast<int>(i)});
    ASSERT_EQ(q.items().size(), EffectQueue::kCapacity);
    EXPECT_EQ(q.items().back().amount, static_cast<int>(EffectQueue::kCapacity) - 1) << "the first ones are kept";
}

} // namespace
