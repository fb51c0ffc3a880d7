#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

#include <array>
#include <string_view>
#include <vector>

/// What sets one member of the hit-point family apart.
struct HitPointTraits
{
    bool gauge;                            ///< shows its hit points on `slider`
    std::array<std::string_view, 3> stops; ///< GameManager routines ended when the hit points run out
};

/// The hit points of one enemy: every collision while a ball is in play costs
/// one point; at 0 or below the enemy's fire routines are stopped and the
/// enemy is removed (at the end of the frame).
class HitPoints : public Behaviour
{
public:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    ObjectRef BOSS;
    std::vector<GameObject*> tagObjects_ball;
    int enemyHP = 100;
    Gauge* slider = nullptr; ///< read only by the members with a gauge

    const HitPointTraits& traits() const { return traits_; }

protected:
    explicit HitPoints(const HitPointTraits& traits) : traits_(traits) {}
    /// Beyond a ball in play, whether a collision counts now.
    virtual bool TakesHits() const { return true; }
    virtual void RemoveEnemy();
    void ShowValue();
    /// Tells the picture that `BOSS` breaks apart.
    void PublishBroken();

private:
    HitPointTraits traits_;
};

/// The bosses of stages 10, 20, 30 and the main body of stage 40.
class EnemyHP final : public HitPoints
{
public:
    EnemyHP();
    /// Removed together with `BOSS`.
    ObjectRef BOSS_Object;

protected:
    void RemoveEnemy() override;
};

/// The main body of stage 50: shielded while any "BossSub" object exists.
class Boss4HP final : public HitPoints
{
public:
    Boss4HP();
    /// The guard step, then the gauge.
    void Update() override;

    std::vector<GameObject*> tag_boss; ///< "BossSub" objects found on the last frame

protected:
    bool TakesHits() const override { return tag_boss.empty(); }
};

const HitPointTraits& SubBossTraits(int sub);
const HitPointTraits& PartTraits(int part);

/// The sub-bosses of stage 50, each stopping its own pair of routines.
template <int Sub> class BossSubHP final : public HitPoints
{
public:
    BossSubHP() : HitPoints(SubBossTraits(Sub)) {}
};
using Boss4Sub1HP = BossSubHP<1>;
using Boss4Sub2HP = BossSubHP<2>;

/// The parts PG1 … PG5 of the stage-40 boss, each stopping its own pair of routines.
template <int Part> class PartHP final : public HitPoints
{
public:
    PartHP() : HitPoints(PartTraits(Part)) {}
};
using PG1HP = PartHP<1>;
using PG2HP = PartHP<2>;
using PG3HP = PartHP<3>;
using PG4HP = PartHP<4>;
using PG5HP = PartHP<5>;

/// A part with no routines of its own.
class PGHP final : public HitPoints
{
public:
    PGHP();
};
