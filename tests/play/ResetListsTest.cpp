// The events that reset stored keys, each checked against every key the game
// stores: the keys of its list take their values, and no other key moves.
#include "harness/GameHarness.h"

#include "enemies/PlayerHP.h"
#include "play/GameOver.h"
#include "vocab/Tags.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using Values = std::map<std::string, int>;

const char* const kSignals[] = {Keys::Ball_Activ, Keys::Bullet_Activ, Keys::PlayerLong, Keys::UFO_Beam, Keys::HP};

/// Every stored key at 1, with a few set apart so their writes show.
Values EveryKey(const Values& apart)
{
    Values v;
    for (const Keys::KnownKey& k : Keys::AllKeys())
        v[k.name] = k.range.Clamp(1);
    for (const auto& [key, value] : apart)
        v[key] = value;
    return v;
}

void Write(GameHarness& game, const Values& values)
{
    for (const auto& [key, value] : values)
        game.Write(key, value);
}

void ExpectOnly(GameHarness& game, const Values& before, const Values& changes)
{
    for (const auto& [key, value] : before) {
        auto it = changes.find(key);
        EXPECT_EQ(game.Read(key, -99), it == changes.end() ? value : it->second)
            << key << (it == changes.end() ? " is not the event's to write" : "");
    }
}

TEST(ResetLists, AStageStartZeroesItsPerStageKeysAndNothingElse)
{
    // The signals stay down: their consumers would answer them in the same frame.
    Values apart{{Keys::StageLevel, 3}, {Keys::PlayerLife, 2}};
    for (const char* s : kSignals)
        apart[s] = 0;
    const Values before = EveryKey(apart);
    GameHarness game{{.stage = 3, .store = {before.begin(), before.end()}}};
    game.RunFrames(1);
    Values zero;
    for (const char* key : {Keys::Long_Time, Keys::Ball_Speed_UP, Keys::Ball_Speed_Down, Keys::BallSPUP, Keys::BallSPDW,
                            Keys::Bullet, Keys::AddBall, Keys::Retry, Keys::IsGameClear, Keys::IsGameOver})
        zero[key] = 0;
    zero[Keys::Meteo] = 0; // the layout of a stage without meteors clears what an earlier stage left
    ExpectOnly(game, before, zero);
}

void LoseTheLastBall(GameHarness& game)
{
    game.Component<GameOver>(ObjectNames::WallBottom).OnCollisionEnter(Collision{*game.WithTag(Tags::Ball).at(0)});
}

void EmptyTheGauge(GameHarness& game)
{
    auto& hp = game.Component<PlayerHP>("Player");
    hp.playerHP = 1;
    auto& meteor = game.engine().CreateObject("meteor");
    meteor.SetTag(Tags::Meteo);
    hp.OnCollisionEnter(Collision{meteor});
}

TEST(ResetLists, ALostLifeWritesItsListAndNothingElse)
{
    const Values flagsDown{{Keys::Long_Time, 0}, {Keys::Ball_Speed_UP, 0}, {Keys::Ball_Speed_Down, 0},
                           {Keys::BallSPUP, 0},  {Keys::BallSPDW, 0},      {Keys::Bullet, 0},
                           {Keys::AddBall, 0}};
    auto with = [](Values v, const Values& more) {
        v.insert(more.begin(), more.end());
        return v;
    };
    const struct
    {
        const char* event;
        std::function<void(GameHarness&)> lose;
        int lives;
        Values changes;
    } cases[] = {
        // The retry follows at once: its first step raises "Retry".
        {"last ball, a life left", LoseTheLastBall, 2,
         with(flagsDown, {{Keys::PlayerLife, 1}, {Keys::HP, 1}, {Keys::Retry, 1}})},
        {"hit points, a life left", EmptyTheGauge, 2, {{Keys::PlayerLife, 1}, {Keys::Retry, 1}}},
        {"last ball, the last life", LoseTheLastBall, 1,
         with(flagsDown, {{Keys::PlayerLife, 0}, {Keys::IsGameOver, 1}})},
        {"hit points, the last life", EmptyTheGauge, 1,
         with(flagsDown, {{Keys::PlayerLife, 0}, {Keys::IsGameOver, 1}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        GameHarness game{{.stage = 3, .lives = c.lives}};
        game.autopilot = true;
        ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
        // Every key up at the moment of the loss, but for those that would keep it from counting.
        const Values before = EveryKey({{Keys::StageLevel, 3},
                                        {Keys::PlayerLife, c.lives},
                                        {Keys::Retry, 0},
                                        {Keys::IsGameOver, 0},
                                        {Keys::IsGameClear, 0}});
        Write(game, before);
        c.lose(game);
        ExpectOnly(game, before, c.changes);
    }
}

} // namespace
