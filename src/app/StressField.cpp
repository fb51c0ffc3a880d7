/*
 * Registers a scene builder that walls in a field, fills its upper part with a grid of blocks, and
 * launches ten balls from below. Box gives walls and blocks the same kind of body and picture,
 * while the balls are instances of the game's own template with only their physics left running.
 */
#include "app/StressField.h"

#include "content/PlayContent.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Ui.h"
#include "play/Ball.h"

#include <string>

namespace {

GameObject& Box(Engine& e, const char* name, Vector3 at, Vector2 size, const char* model, Color color)
{
    auto& o = e.CreateObject(name);
    o.transform().SetPosition(at);
    auto& rb = o.AddComponent<RigidBody>();
    // The body and the picture take the same size, so what is drawn matches what the balls hit.
    // Restitution 1 bounces without losing speed.
    rb.boxSize = size;
    rb.restitution = 1;
    auto& r = o.AddComponent<Renderer>(model, color);
    r.size = {size.x, size.y, 0.8f};
    return o;
}

} // namespace

void RegisterStressField(Engine& engine)
{
    engine.RegisterScene(kStressFieldScene, [](Engine& e) {
        const Color wall{0.35f, 0.38f, 0.5f, 1};
        Box(e, "Wall Left", {-5.75f, 1.5f, 0}, {0.5f, 17}, "wall", wall);
        Box(e, "Wall Right", {5.75f, 1.5f, 0}, {0.5f, 17}, "wall", wall);
        Box(e, "Wall Top", {0, 9.75f, 0}, {12, 0.5f}, "wall", wall);
        Box(e, "Wall Bottom", {0, -6.75f, 0}, {12, 0.5f}, "wall", wall);
        const char* pictures[] = {"block_hp1", "block_hp2",  "block_hp3", "block_hp4",   "block_hp5",
                                  "item_ball", "item_shots", "item_life", "block_sturdy"};
        int n = 0;
        for (int row = 0; row < 14; ++row)
            for (int col = 0; col < 11; ++col, ++n) {
                // Columns stand at x = -5 to 5 and rows at y = 7.5 down to 1.0. Blocks are 0.04
                // smaller than their cell, which leaves a thin gap.
                auto& b = Box(e, "Block", {-5.0f + col, 7.5f - 0.5f * row, 0}, {0.96f, 0.46f}, "block", {1, 1, 1, 1});
                b.GetComponent<Renderer>()->mainTexture = {pictures[n % 9]};
            }
        // The game's own ball, so the timing measures what a stage holds. Its
        // behaviour waits: it would send every ball off the one launch point.
        GameObject& ballTemplate = BuildBallTemplate(e);
        for (int i = 0; i < 10; ++i) {
            // Positions and speeds differ so the balls spread out: the first starts at (-4, -4)
            // with x speed 3, the last at (4.1, -2.2) with 6.6.
            GameObject& ball = *e.Instantiate(ballTemplate, {-4.0f + 0.9f * i, -4.0f + 0.2f * i, 0});
            ball.GetComponent<Ball>()->enabled = false;
            ball.GetComponent<RigidBody>()->SetVelocity({3.0f + 0.4f * i, 7.0f, 0});
        }
        auto& paddle = e.CreateObject("Player");
        paddle.transform().SetPosition({0, -5.5f, 0});
        paddle.transform().SetScale({2, 0.5f, 0});
        paddle.AddComponent<Renderer>("paddle", Color{0.3f, 0.85f, 0.95f, 1}).size = {1, 1, 0.6f};
    });
}
