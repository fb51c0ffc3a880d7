#include "engine/Behaviour.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDt = 1.0f / 60.0f;

GameObject& Wall(Engine& e, const char* name, Vector3 pos, Vector2 size, uint16_t category = Layer::Wall)
{
    auto& o = e.CreateObject(name);
    o.SetTag("Wall");
    o.transform().SetPosition(pos);
    auto& rb = o.AddComponent<RigidBody>();
    rb.boxSize = size;
    rb.restitution = 1;
    rb.category = category;
    return o;
}

/// Records what it saw at its collisions, and holds its speed like the game's ball does.
class Bouncer final : public Behaviour
{
public:
    float speed = 20;
    int hits = 0;
    Vector3 lastVelocity{};
    void OnCollisionEnter(const Collision&) override
    {
        ++hits;
        auto& rb = *gameObject().GetComponent<RigidBody>();
        lastVelocity = rb.velocity();
        rb.SetVelocity(lastVelocity.normalized() * speed);
    }
};

GameObject& MakeBall(Engine& e, Vector3 pos, Vector3 velocity)
{
    auto& o = e.CreateObject("ball");
    o.SetTag("ball");
    o.transform().SetPosition(pos);
    auto& rb = o.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.shape = ShapeType::Circle;
    rb.radius = 0.2f;
    rb.bullet = true;
    rb.restitution = 1;
    rb.category = Layer::Ball;
    rb.mask = Layer::All & ~Layer::Ball;
    rb.SetVelocity(velocity);
    o.AddComponent<Bouncer>();
    return o;
}

TEST(Physics, ContactsArriveAfterTheStepWithTheBouncedVelocity)
{
    Engine e;
    Wall(e, "right", {2, 0, 0}, {0.5f, 10});
    auto& ball = MakeBall(e, {0, 0, 0}, {9, 0, 0});
    auto& b = *ball.GetComponent<Bouncer>();
    for (int i = 0; i < 60 && b.hits == 0; ++i)
        e.Frame(kDt);
    ASSERT_EQ(b.hits, 1);
    EXPECT_LT(b.lastVelocity.x, 0); // already the post-bounce velocity
    EXPECT_NEAR(b.lastVelocity.length(), 9, 0.5f);
}

TEST(Physics, SensorsReportTriggersToBothSides)
{
    struct Seen final : Behaviour
    {
        int triggers = 0, collisions = 0;
        void OnTriggerEnter(const Collision&) override { ++triggers; }
        void OnCollisionEnter(const Collision&) override { ++collisions; }
    };
    Engine e;
    auto& paddle = e.CreateObject("paddle");
    paddle.transform().SetPosition({0, -5, 0});
    auto& prb = paddle.AddComponent<RigidBody>();
    prb.type = BodyType::Kinematic;
    prb.boxSize = {2, 0.5f};
    auto& ps = paddle.AddComponent<Seen>();
    auto& pickup = e.CreateObject("pickup");
    auto& rb = pickup.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.isTrigger = true;
    rb.boxSize = {0.5f, 0.5f};
    rb.SetVelocity({0, -5, 0});
    auto& s = pickup.AddComponent<Seen>();
    for (int i = 0; i < 90; ++i)
        e.Frame(kDt);
    EXPECT_EQ(s.triggers, 1);
    EXPECT_EQ(ps.triggers, 1);
    EXPECT_EQ(s.collisions + ps.collisions, 0);
    EXPECT_LT(pickup.transform().position().y, -5.5f); // passed through
}

TEST(Physics, AFastBallStaysInAClosedBoxAndKeepsItsSpeed)
{
    Engine e;
    Wall(e, "left", {-5.75f, 0, 0}, {0.5f, 20});
    Wall(e, "right", {5.75f, 0, 0}, {0.5f, 20});
    Wall(e, "top", {0, 9.75f, 0}, {12, 0.5f});
    Wall(e, "bottom", {0, -9.75f, 0}, {12, 0.5f});
    // A row of thin blocks with seams, like a layout.
    for (int c = 0; c < 11; ++c)
        Wall(e, "block", {-5.0f + c, 4, 0}, {0.96f, 0.1f}, Layer::Block);
    auto& ball = MakeBall(e, {0.3f, -2, 0}, {11, 16.7f, 0});
    auto& rb = *ball.GetComponent<RigidBody>();
    float minSpeed = 1e9f, maxSpeed = 0;
    const int frames = 60 * 600;
    for (int i = 0; i < frames; ++i) {
        e.Frame(kDt);
        Vector3 p = ball.transform().position();
        ASSERT_TRUE(std::abs(p.x) < 5.5f && std::abs(p.y) < 9.5f) << "left the box at frame " << i << " " << p;
        if (i > 1) {
            float s = rb.velocity().length();
            minSpeed = std::min(minSpeed, s);
            maxSpeed = std::max(maxSpeed, s);
        }
    }
    EXPECT_GT(ball.GetComponent<Bouncer>()->hits, 500);
    EXPECT_GT(minSpeed, 20 * 0.99f);
    EXPECT_LT(maxSpeed, 20 * 1.01f);
}

TEST(Physics, BodiesFollowActivationAndRemoval)
{
    Engine e;
    auto& w = Wall(e, "w", {0, 0, 0}, {1, 1});
    e.Frame(kDt);
    EXPECT_EQ(e.physics().BodyCount(), 1);
    e.Destroy(w);
    e.Frame(kDt);
    EXPECT_EQ(e.physics().BodyCount(), 0);
}

} // namespace
