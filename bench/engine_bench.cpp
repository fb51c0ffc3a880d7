// One frame of a scene of N objects: the engine's own cost per frame.
#include "engine/Behaviour.h"
#include "engine/Engine.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner final : public Behaviour
{
public:
    float angle = 0;
    void Update() override { angle += engine().clock().deltaTime; }
};

void BM_FrameOfNObjects(benchmark::State& state)
{
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = engine.CreateObject("block");
        // Blocks fill a grid of 11 columns and 16 rows from the top left: i = 25 gives column 3,
        // row 2, so x = -2 and y = 6.5. From i = 176 the rows wrap to the top, so the 1000-block
        // run stacks blocks on the same spots.
        o.transform().SetPosition({-5.0f + (i % 11), 7.5f - 0.5f * static_cast<float>(i / 11 % 16), 0});
        auto& rb = o.AddComponent<RigidBody>();
        rb.boxSize = {0.96f, 0.46f};
        o.AddComponent<Spinner>();
    }
    auto& ball = engine.CreateObject("ball");
    auto& rb = ball.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.shape = ShapeType::Circle;
    rb.radius = 0.2f;
    rb.restitution = 1;
    rb.bullet = true;
    rb.SetVelocity({4, 8, 0});
    // One untimed frame, so work done only on a first frame stays out of the figures.
    engine.Frame(Engine::kFixedStep);
    for (auto _ : state)
        engine.Frame(Engine::kFixedStep);
    state.counters["objects"] = n;
}
BENCHMARK(BM_FrameOfNObjects)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

