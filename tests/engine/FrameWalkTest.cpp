// The frame walks only the behaviours of active objects; these pin down that
// it still behaves as a walk over every behaviour would.
#include "engine/Behaviour.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Logs its updates; may show or hide another object from its Update.
class Actor final : public Behaviour
{
public:
    std::vector<std::string>* log = nullptr;
    GameObject* show = nullptr;
    GameObject* hide = nullptr;
    void Update() override
    {
        log->push_back(gameObject().name);
        if (show)
            show->SetActive(true);
        if (hide)
            hide->SetActive(false);
        show = hide = nullptr;
    }
};

Actor& MakeActor(Engine& e, const std::string& name, std::vector<std::string>& log, GameObject* parent = nullptr)
{
    auto& a = e.CreateObject(name, parent).AddComponent<Actor>();
    a.log = &log;
    return a;
}

TEST(FrameWalk, ShownAndHiddenMidFrameActAsInAWalkOverEveryBehaviour)
{
    Engine e;
    std::vector<std::string> log;
    Actor& first = MakeActor(e, "first", log);
    Actor& early = MakeActor(e, "early", log);
    Actor& middle = MakeActor(e, "middle", log);
    Actor& late = MakeActor(e, "late", log);
    Actor& last = MakeActor(e, "last", log);
    e.Frame(kDt); // every one started
    early.gameObject().SetActive(false);
    late.gameObject().SetActive(false);
    log.clear();
    e.Frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "middle", "last"}));

    // Shown by an earlier behaviour: its turn is still to come this frame.
    // Shown by a later one: its turn has passed. Hidden before its turn: skipped.
    log.clear();
    first.show = &late.gameObject();
    middle.show = &early.gameObject();
    first.hide = &last.gameObject();
    e.Frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "middle", "late"}));
    log.clear();
    e.Frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "early", "middle", "late"}));
}

TEST(FrameWalk, AParentShownAgainShowsItsChildrenInTheSameWalk)
{
    Engine e;
    std::vector<std::string> log;
    Actor& shower = MakeActor(e, "shower", log);
    auto& layout = e.CreateObject("layout");
    for (int i = 0; i < 3; ++i)
        MakeActor(e, "block" + std::to_string(i), log, &layout);
    e.Frame(kDt); // every one started
    layout.SetActive(false);
    log.clear();
    e.Frame(kDt);
    ASSERT_EQ(log, (std::vector<std::string>{"shower"}));
    log.clear();
    shower.show = &layout;
    e.Frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"shower", "block0", "block1", "block2"}));
}

TEST(FrameWalk, ManyRemovalsKeepTheOthersUpdatingOnceAFrameInOrder)
{
    Engine e;
    std::vector<std::string> log;
    std::vector<Actor*> actors;
    for (int i = 0; i < 400; ++i)
        actors.push_back(&MakeActor(e, std::to_string(i), log));
    e.Frame(kDt);
    // Enough removals, over several frames, for the list to close its gaps.
    for (int round = 0; round < 4; ++round) {
        for (int i = round; i < 400; i += 5)
            e.Destroy(actors[static_cast<size_t>(i)]->gameObject());
        e.Frame(kDt);
    }
    MakeActor(e, "new", log);
    log.clear();
    e.Frame(kDt);
    std::vector<std::string> expected;
    for (int i = 4; i < 400; i += 5)
        expected.push_back(std::to_string(i));
    expected.push_back("new");
    EXPECT_EQ(log, expected);
}

TEST(FrameWalk, BodiesLeftAfterManyRemovalsStillMove)
{
    Engine e;
    std::vector<GameObject*> blocks;
    for (int i = 0; i < 300; ++i) {
        auto& b = e.CreateObject("block");
        b.transform().SetPosition({static_cast<float>(i % 20) * 0.5f - 5, 3 + static_cast<float>(i / 20) * 0.3f, 0});
        b.AddComponent<RigidBody>().boxSize = {0.2f, 0.1f};
        blocks.push_back(&b);
    }
    auto& ball = e.CreateObject("ball");
    auto& rb = ball.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.shape = ShapeType::Circle;
    rb.radius = 0.2f;
    rb.SetVelocity({0, -6, 0});
    e.Frame(kDt);
    for (size_t i = 0; i < blocks.size(); i += 1 + (i % 3 != 0))
        e.Destroy(*blocks[i]);
    e.Frame(kDt);
    float y = ball.transform().position().y;
    for (int i = 0; i < 30; ++i)
        e.Frame(kDt);
    EXPECT_NEAR(ball.transform().position().y, y - 6 * 30 * kDt, 0.05f);
    EXPECT_LT(e.physics().BodyCount(), 301 - 150);
}

} // namespace
