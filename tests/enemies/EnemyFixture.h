#pragma once
// Helpers shared by the enemy tests: the stage manager's clock, spawn
// records with the enemy each projectile came from, hits and kills.
#include "harness/GameHarness.h"

#include "enemies/EnemyHP.h"
#include "play/GameManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace enemytest {

inline GameManager& Manager(GameHarness& game)
{
    return game.Component<GameManager>("GameManager");
}

inline int Running(GameHarness& game, const std::string& routine)
{
    return Manager(game).RunningRoutines(routine);
}

/// Runs whole frames until the game clock reaches `t` (seconds since the scene started).
inline void RunUntilTime(GameHarness& game, double t)
{
    while (game.Time() < t - 1e-6)
        game.RunFrames(1);
}

/// Game times of the plays of one clip.
inline std::vector<double> SoundTimes(const GameHarness& game, const std::string& clip)
{
    std::vector<double> out;
    for (auto& p : game.audio.plays)
        if (p.clip == clip)
            out.push_back(p.time);
    return out;
}

/// One projectile as it was on the frame it appeared.
struct Spawn
{
    double time;
    std::string tag;
    std::string from; ///< the enemy it sits under by its offset, or "" when none
    Vector3 at;
    Vector3 offset; ///< from that enemy's position
};

/// The firing positions of the enemies: the offsets a volley may use.
struct Shooter
{
    const char* name;
    std::vector<Vector3> pattern;
};

inline const std::vector<Shooter>& Shooters()
{
    static const std::vector<Shooter> shooters = {
        {"BOSS1", {{0.5f, -3, 0}, {-0.5f, -3, 0}}},
        {"BOSS2", {{0.5f, -3, 0}, {-0.5f, -3, 0}}},
        {"BOSS3", {{0.5f, -4, 0}, {-0.5f, -4, 0}, {1.5f, -3.7f, 0}, {-1.5f, -3.7f, 0}}},
        {"BOSS5", {{0.5f, -2.5f, 0}, {-0.5f, -2.5f, 0}, {1.5f, -2, 0}, {-1.5f, -2, 0}}},
        {"PG1", {{0, -2, 0}}},
        {"PG2", {{0, -2, 0}}},
        {"PG3", {{0, -2, 0}}},
        {"PG4", {{0, -2, 0}}},
        {"PG5", {{0.5f, -2, 0}}},
        {"BOSS4_main", {{0.5f, -4, 0}, {-0.5f, -4, 0}, {1.5f, -3.7f, 0}, {-1.5f, -3.7f, 0}}},
        {"BOSS4_sub1", {{0.5f, -3, 0}, {-0.5f, -3, 0}}},
        {"BOSS4_sub2", {{0.5f, -3, 0}, {-0.5f, -3, 0}}},
        {"UFO3", {{0, -1, 0}}},
    };
    return shooters;
}

inline bool Near(const Vector3& a, const Vector3& b)
{
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

/// Notes every projectile in the frame it appears, in spawn order, with the
/// enemy whose position plus one of its offsets it sits at.
class SpawnWatch
{
public:
    explicit SpawnWatch(GameHarness& game) : game_(game) {}

    /// Runs before each frame (a player's steering).
    std::function<void()> beforeFrame;

    void Frame()
    {
        for (const char* tag : {"Bullet", "ufoBeam", "meteo"})
            for (GameObject* o : game_.WithTag(tag)) {
                uint64_t key = (uint64_t(o->handle().index) << 32) | o->handle().generation;
                if (!seen_.insert(key).second)
                    continue;
                Spawn s{game_.Time(), tag, "", o->transform().position(), {}};
                Attribute(s);
                spawns.push_back(s);
            }
    }

    void RunUntil(double t)
    {
        while (game_.Time() < t - 1e-6) {
            if (beforeFrame)
                beforeFrame();
            game_.RunFrames(1);
            Frame();
        }
    }
    void RunFor(double seconds) { RunUntil(game_.Time() + seconds); }

    std::vector<Spawn> From(const std::string& name, double after = -1) const
    {
        std::vector<Spawn> out;
        for (auto& s : spawns)
            if (s.from == name && s.time > after)
                out.push_back(s);
        return out;
    }
    std::vector<Spawn> Tagged(const std::string& tag, double after = -1) const
    {
        std::vector<Spawn> out;
        for (auto& s : spawns)
            if (s.tag == tag && s.time > after)
                out.push_back(s);
        return out;
    }

    std::vector<Spawn> spawns;

private:
    void Attribute(Spawn& s) const
    {
        for (const Shooter& shooter : Shooters()) {
            GameObject* enemy = game_.Find(shooter.name);
            if (!enemy)
                continue;
            for (const Vector3& off : shooter.pattern)
                if (Near(enemy->transform().position() + off, s.at)) {
                    s.from = shooter.name;
                    s.offset = off;
                    return;
                }
        }
    }

    GameHarness& game_;
    std::set<uint64_t> seen_;
};

/// The volleys of a run of spawns: spawns of one frame form one volley.
inline std::vector<std::vector<Spawn>> Volleys(const std::vector<Spawn>& spawns)
{
    std::vector<std::vector<Spawn>> out;
    for (const Spawn& s : spawns) {
        if (out.empty() || std::abs(out.back().front().time - s.time) > 1e-6)
            out.emplace_back();
        out.back().push_back(s);
    }
    return out;
}

inline HitPoints& HitPointsOf(GameHarness& game, const std::string& enemy)
{
    return game.Component<HitPoints>(enemy);
}

/// Gives every enemy of the scene so many hit points that the ball in play never decides a test.
inline void MakeSturdy(GameHarness& game)
{
    for (GameObject* o : game.engine().objects())
        if (auto* hp = o->GetComponent<HitPoints>())
            hp->enemyHP = 10000;
}

/// One collision as the physics would report it, from the paddle.
inline void Hit(GameHarness& game, const std::string& enemy)
{
    HitPointsOf(game, enemy).OnCollisionEnter(Collision{game.Get("Player")});
}

/// Brings the enemy's hit points to nothing and lets one collision remove it.
inline void Kill(GameHarness& game, const std::string& enemy)
{
    HitPointsOf(game, enemy).enemyHP = 0;
    Hit(game, enemy);
}

/// A solid body (like a paddle shot) laid onto `target`, so the next physics
/// step reports a collision between them. The caller removes it.
inline GameObject& Striker(GameHarness& game, GameObject& target)
{
    auto& o = game.engine().CreateObject("Striker");
    o.transform().SetPosition(target.transform().position());
    auto& rb = o.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.shape = ShapeType::Circle;
    rb.radius = 0.2f;
    rb.category = Layer::PlayerShot;
    return o;
}

/// A player who keeps every ball in play: the simulator's ball chaser, the
/// ball landing anywhere on the middle of the paddle, so the bounces go
/// every way a casual player sends them.
class Autoplay
{
public:
    explicit Autoplay(GameHarness& game, uint32_t seed = 7) : game_(game), chaser_(seed, 0.7f) {}

    void Frame()
    {
        if (const FrameInput input = chaser_.Decide(game_.engine()); input.slider)
            game_.DragSlider("Slider", *input.slider);
    }

private:
    GameHarness& game_;
    BallChaser chaser_;
};

} // namespace enemytest
