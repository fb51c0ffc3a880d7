#include "app/StressField.h"

#include "content/PlayContent.h"
#include "engine/Engine.h"
#include "engine/Ui.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>

namespace {

// The timing load is worth its figures only while its balls are the game's.
TEST(StressField, ItsBallsAreClonesOfTheGamesBallTemplate)
{
    auto store = SaveStore::InMemory();
    SaveStore::SetCurrent(store.get());
    Engine engine;
    // Loading the stress field ends this template with its scene: keep what it was.
    struct Body
    {
        BodyType type;
        ShapeType shape;
        float radius;
        bool bullet;
        float restitution;
        uint16_t category, mask;
    };
    const GameObject& game = BuildBallTemplate(engine);
    const RigidBody& t = *game.GetComponent<RigidBody>();
    const Body want{t.type, t.shape, t.radius, t.bullet, t.restitution, t.category, t.mask};
    const Renderer look = *game.GetComponent<Renderer>();

    RegisterStressField(engine);
    engine.LoadSceneNow(kStressFieldScene);
    auto balls = engine.FindGameObjectsWithTag("ball");
    ASSERT_EQ(balls.size(), 10u);
    for (GameObject* ball : balls) {
        const auto* rb = ball->GetComponent<RigidBody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->type, want.type);
        EXPECT_EQ(rb->shape, want.shape);
        EXPECT_EQ(rb->radius, want.radius);
        EXPECT_EQ(rb->bullet, want.bullet);
        EXPECT_EQ(rb->restitution, want.restitution);
        EXPECT_EQ(rb->category, want.category);
        EXPECT_EQ(rb->mask, want.mask);
        const auto* r = ball->GetComponent<Renderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->model, look.model);
        EXPECT_EQ(r->size.x, look.size.x);
    }
    // They are in flight, each on its own line.
    const Vector3 start = balls[0]->transform().position();
    for (int i = 0; i < 30; ++i)
        engine.Frame(Engine::kFixedStep);
    EXPECT_NE(balls[0]->transform().position().y, start.y);
    EXPECT_NE(balls[0]->transform().position().x, balls[1]->transform().position().x);
    SaveStore::SetCurrent(nullptr);
}

} // namespace
