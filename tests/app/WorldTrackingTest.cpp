// Where the playfield draws its objects between physics steps. Needs no GL:
// tracking and placement are worked out before anything is drawn.
#include "app/WorldRenderer.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

namespace {

class WorldTracking : public ::testing::Test
{
protected:
    GameObject& Ball(Vector3 at, Vector3 velocity)
    {
        auto& o = engine.CreateObject("Ball");
        o.transform().SetPosition(at);
        auto& rb = o.AddComponent<RigidBody>();
        rb.type = BodyType::Dynamic;
        rb.shape = ShapeType::Circle;
        rb.radius = 0.2f;
        rb.mask = 0;
        rb.SetVelocity(velocity);
        o.AddComponent<Renderer>("ball", Color{});
        return o;
    }
    void Step()
    {
        engine.Frame(Engine::kFixedStep);
        world.Track(engine, true, Engine::kFixedStep);
    }

    Engine engine;
    WorldRenderer world;
};

TEST_F(WorldTracking, MovingBodiesAreDrawnBetweenTheirLastTwoSteps)
{
    GameObject& ball = Ball({0, 0, 0}, {6, 0, 0});
    Step();
    Step();
    const float x1 = ball.transform().position().x;
    Step();
    const float x2 = ball.transform().position().x;
    ASSERT_GT(x2, x1);
    EXPECT_NEAR(world.DrawnPosition(ball, 0).x, x1, 1e-5f);
    EXPECT_NEAR(world.DrawnPosition(ball, 0.5f).x, (x1 + x2) / 2, 1e-5f);
    EXPECT_NEAR(world.DrawnPosition(ball, 1).x, x2, 1e-5f);

    // A frame without a step keeps the pair, so the ball does not stall on screen.
    engine.Frame(0.004f);
    world.Track(engine, false, 0.004f);
    EXPECT_NEAR(world.DrawnPosition(ball, 0.5f).x, (x1 + x2) / 2, 1e-5f);
}

TEST_F(WorldTracking, AJumpIsDrawnAsAJump)
{
    GameObject& ball = Ball({0, 0, 0}, {6, 0, 0});
    Step();
    ball.GetComponent<RigidBody>()->SetPosition({0, -5, 0}); // a new ball on the paddle
    Step();
    EXPECT_NEAR(world.DrawnPosition(ball, 0).y, ball.transform().position().y, 1e-5f);
}

TEST_F(WorldTracking, ObjectsMovedByTheirBehavioursAreDrawnWhereTheyStand)
{
    auto& paddle = engine.CreateObject("Player");
    paddle.AddComponent<RigidBody>().type = BodyType::Kinematic;
    paddle.AddComponent<Renderer>("paddle", Color{});
    Step();
    paddle.transform().SetPosition({3, -5.5f, 0});
    Step();
    EXPECT_EQ(world.DrawnPosition(paddle, 0.3f), (Vector3{3, -5.5f, 0})) << "no lag behind the finger";
}

TEST_F(WorldTracking, AnAnimatedPaddleGrowsOverAFewFramesAndAFlatOneGetsDepth)
{
    auto& paddle = engine.CreateObject("Player");
    paddle.transform().SetScale({2, 0.5f, 0});
    paddle.AddComponent<Renderer>("paddle", Color{});
    paddle.AddComponent<Animator>();
    Step();
    EXPECT_EQ(world.DrawnScale(paddle), (Vector3{2, 0.5f, 0.5f}));
    paddle.transform().SetScale({4, 0.5f, 0});
    paddle.GetComponent<Animator>()->SetTrigger("LongTrigger");
    Step();
    const float grown = world.DrawnScale(paddle).x;
    EXPECT_GT(grown, 2);
    EXPECT_LT(grown, 4);
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_NEAR(world.DrawnScale(paddle).x, 4, 1e-3f);
}

} // namespace
