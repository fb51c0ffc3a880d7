#include "harness/GameHarness.h"

#include "play/GameManager.h"
#include "vocab/Tags.h"
#include "sim/lib/StateHash.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

Routine Idle()
{
    co_await Wait(1000.0f);
}

// A hash that leaves out a field lets two runs that differ there pass as the
// same game: every field must move it.
TEST(StateHash, TheStoreHashFollowsEveryKeyAndEveryBitOfItsValue)
{
    auto base = [] {
        auto s = SaveStore::InMemory();
        s->Write("Coin", 1234);
        s->Write("CLEAR", 3);
        s->Write("Lan", 1);
        return s;
    };
    const uint64_t h0 = base()->ContentHash();
    {
        auto reordered = SaveStore::InMemory();
        reordered->Write("Lan", 1);
        reordered->Write("Coin", 1234);
        reordered->Write("CLEAR", 3);
        EXPECT_EQ(reordered->ContentHash(), h0) << "equal contents, whatever the order of writing";
    }
    const struct
    {
        const char* what;
        std::function<void(SaveStore&)> change;
    } cases[] = {
        {"a value by one", [](SaveStore& s) { s.Write("Coin", 1235); }},
        {"a value's top byte", [](SaveStore& s) { s.Write("Coin", 1234 + (1 << 24)); }},
        {"a value's sign", [](SaveStore& s) { s.Write("Coin", -1234); }},
        {"the largest value", [](SaveStore& s) { s.Write("Coin", INT_MAX); }},
        {"a key's name",
         [](SaveStore& s) {
             s.Write("Coio", 1234);
             s.Write("Coin", 0);
         }},
        {"a key written as 0", [](SaveStore& s) { s.Write("Meteo", 0); }},
        {"the last key's value", [](SaveStore& s) { s.Write("Lan", 2); }},
    };
    for (const auto& c : cases) {
        auto s = base();
        c.change(*s);
        EXPECT_NE(s->ContentHash(), h0) << c.what;
    }
}

TEST(StateHash, TheFrameHashFollowsEveryFieldOfTheState)
{
    auto ball = [](GameHarness& g) -> RigidBody& { return *g.WithTag(Tags::Ball).at(0)->GetComponent<RigidBody>(); };
    const struct
    {
        const char* what;
        std::function<void(GameHarness&)> change;
    } cases[] = {
        {"the frame count", [](GameHarness& g) { ++g.engine().clock().frameCount; }},
        {"the game time", [](GameHarness& g) { g.engine().clock().time += 1e-9; }},
        {"the time scale", [](GameHarness& g) { g.engine().clock().timeScale = 0; }},
        {"the random generator", [](GameHarness& g) { g.engine().random().Range(0, 2); }},
        {"the number of objects", [](GameHarness& g) { g.engine().CreateObject("extra"); }},
        {"a body's x",
         [&](GameHarness& g) {
             ball(g).SetPosition(ball(g).position() + Vector3{1e-4f, 0, 0});
         }},
        {"a body's y",
         [&](GameHarness& g) {
             ball(g).SetPosition(ball(g).position() + Vector3{0, 1e-4f, 0});
         }},
        {"a body's x velocity",
         [&](GameHarness& g) {
             ball(g).SetVelocity(ball(g).velocity() + Vector3{1e-4f, 0, 0});
         }},
        {"a body's y velocity",
         [&](GameHarness& g) {
             ball(g).SetVelocity(ball(g).velocity() + Vector3{0, 1e-4f, 0});
         }},
        {"a body's name", [](GameHarness& g) { g.WithTag(Tags::Ball).at(0)->name += "!"; }},
        {"a body taken out of play", [](GameHarness& g) { g.WithTag(Tags::Ball).at(0)->SetActive(false); }},
        {"a routine started",
         [](GameHarness& g) { g.Get("GameManager").GetComponent<GameManager>()->StartRoutine("Probe", Idle()); }},
        {"a stored value", [](GameHarness& g) { g.Write("Coin", g.Read("Coin") + 1); }},
        {"the game held", [](GameHarness& g) { g.engine().Hold(nullptr); }},
    };
    for (const auto& c : cases) {
        GameHarness game{{.stage = 1}};
        game.autopilot = true;
        ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
        game.RunFrames(30);
        const uint64_t h0 = FrameStateHash(game.engine(), game.store());
        EXPECT_EQ(FrameStateHash(game.engine(), game.store()), h0) << "hashing changes nothing";
        c.change(game);
        EXPECT_NE(FrameStateHash(game.engine(), game.store()), h0) << c.what;
    }
}

} // namespace
