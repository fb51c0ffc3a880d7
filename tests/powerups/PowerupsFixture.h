#pragma once
#include "harness/GameHarness.h"

#include "content/PlayContent.h"
#include "content/SceneKit.h"
#include "play/GameManager.h"
#include "play/GameOver.h"
#include "play/LevelController.h"
#include "vocab/Tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace powerups {

/// The stage's layout is never shown: nothing clears the stage and no block
/// stands in the way, whatever the layout files hold. Call before the first frame.
inline void HideLayout(GameHarness& game, int stage = 1)
{
    game.Component<LevelController>("LevelController").Blocks_level[stage - 1] = {};
}

/// The bottom wall lets balls bounce instead of taking them, so long tests keep their ball.
inline void KeepBalls(GameHarness& game)
{
    game.Component<GameOver>(ObjectNames::WallBottom).enabled = false;
}

inline GameManager& Manager(GameHarness& game)
{
    return game.Component<GameManager>(ObjectNames::GameManager);
}

inline GameObject& Paddle(GameHarness& game)
{
    return game.Get("Player");
}

inline GameObject& Template(GameHarness& game, const std::string& name)
{
    for (GameObject* o : game.engine().objects())
        if (o->isTemplate() && o->name == name)
            return *o;
    throw std::runtime_error("no template named " + name);
}

/// Clones a pickup template the way every spawner does: made active, cloned at the origin.
inline GameObject& Release(GameHarness& game, const std::string& templateName)
{
    GameObject& t = Template(game, templateName);
    t.SetActive(true);
    return *game.engine().Instantiate(t, {0, 0, 0});
}

inline const char* TemplateName(BlockKind kind)
{
    static const std::pair<BlockKind, const char*> names[] = {
        {BlockKind::ItemBall, "Item_Ball"},      {BlockKind::ItemSpeedUP, "Item_BallUP"},
        {BlockKind::ItemSpeedDW, "Item_BallDW"}, {BlockKind::ItemLong, "Item_Long"},
        {BlockKind::ItemBullet, "Item_Bullet"},  {BlockKind::ItemLife, "Item_Life"},
    };
    for (const auto& [k, name] : names)
        if (k == kind)
            return name;
    return "";
}

/// An item block made by the scene content's own builder, standing alone at `at`.
inline GameObject& ItemBlockAt(GameHarness& game, BlockKind kind, Vector3 at, int hp = 2)
{
    Engine& e = game.engine();
    auto& block = kit::WorldBox(e, "TestItemBlock", Tags::Block, at, {kBlockWidth, kBlockHeight}, "block", {1, 1, 1, 1},
                                Layer::Block);
    PlaySceneRefs refs{e};
    for (BlockKind k : {BlockKind::ItemBall, BlockKind::ItemSpeedUP, BlockKind::ItemSpeedDW, BlockKind::ItemLong,
                        BlockKind::ItemBullet, BlockKind::ItemLife})
        refs.pickupTemplates[static_cast<size_t>(ItemOf(k))] = &Template(game, TemplateName(k));
    MakeItemBlock(refs, block, kind, hp);
    return block;
}

/// Sends the (single) ball in play into the bottom wall, well clear of the paddle.
inline void LoseBall(GameHarness& game)
{
    auto balls = game.WithTag(Tags::Ball);
    ASSERT_EQ(balls.size(), 1u);
    game.DragSlider("Slider", 4.3f);
    auto* rb = balls[0]->GetComponent<RigidBody>();
    rb->SetPosition({-4.5f, -6.2f, 0});
    rb->SetVelocity({0, -9, 0});
}

/// An object seen for the first time, with the game time of the frame it appeared in.
struct Appearance
{
    double time;
    Vector3 position;
    std::string name;
};

/// Runs frames and records the objects with `tag` that appear, polling after every frame.
class Watch
{
public:
    /// Objects already there are not recorded.
    Watch(GameHarness& game, std::string tag) : game_(game), tag_(std::move(tag))
    {
        for (GameObject* o : game_.WithTag(tag_))
            handles_.push_back(o->handle());
    }

    void Run(double seconds)
    {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
            game_.RunFrames(1);
            Poll();
        }
    }
    void RunUntil(const std::function<bool()>& pred, double maxSeconds)
    {
        for (int i = 0, n = static_cast<int>(maxSeconds * 60 + 0.5); i < n && !pred(); ++i) {
            game_.RunFrames(1);
            Poll();
        }
    }

    std::vector<Appearance> seen;

private:
    void Poll()
    {
        for (GameObject* o : game_.WithTag(tag_)) {
            if (std::find(handles_.begin(), handles_.end(), o->handle()) != handles_.end())
                continue;
            handles_.push_back(o->handle());
            seen.push_back({game_.Time(), o->transform().position(), o->name});
        }
    }

    GameHarness& game_;
    std::string tag_;
    std::vector<ObjectHandle> handles_;
};

} // namespace powerups
