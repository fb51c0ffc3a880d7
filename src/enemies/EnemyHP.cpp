#include "enemies/EnemyHP.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/Haptics.h"
#include "services/SeManager.h"

namespace {

constexpr HitPointTraits kMainBody{true, {"BulletCount_BOSS", "BOSS_BULLET", "ItemController"}};
constexpr HitPointTraits kSubBosses[] = {
    {true, {"BulletCount_BossSub1", "BossSub1_BULLET"}},
    {true, {"BulletCount_BossSub2", "BossSub2_BULLET"}},
};
constexpr HitPointTraits kParts[] = {
    {false, {"BulletCount_PG1", "PG1_BULLET"}}, {false, {"BulletCount_PG2", "PG2_BULLET"}},
    {false, {"BulletCount_PG3", "PG3_BULLET"}}, {false, {"BulletCount_PG4", "PG4_BULLET"}},
    {false, {"BulletCount_PG5", "PG5_BULLET"}},
};
constexpr HitPointTraits kNoRoutines{false, {}};

void Remove(ObjectRef& o)
{
    if (o)
        o->engine().Destroy(*o);
}

} // namespace

const HitPointTraits& SubBossTraits(int sub)
{
    return kSubBosses[sub - 1];
}

const HitPointTraits& PartTraits(int part)
{
    return kParts[part - 1];
}

void HitPoints::Start()
{
    if (traits_.gauge && slider)
        slider->maxValue = static_cast<float>(enemyHP);
}

void HitPoints::Update()
{
    ShowValue();
}

void HitPoints::ShowValue()
{
    if (traits_.gauge && slider)
        slider->value = static_cast<float>(enemyHP);
}

void HitPoints::OnCollisionEnter(const Collision&)
{
    // Removed this frame: the rest of the step's contacts find nothing left to hit.
    if (gameObject().destroyed())
        return;
    tagObjects_ball = engine().FindGameObjectsWithTag(Tags::Ball);
    if (!tagObjects_ball.empty() && TakesHits()) {
        SeManager::Instance()->SettingPlaySE_BossHP();
        Haptics::Pulse(engine(), Haptics::kBossHit);
        --enemyHP;
    }
    if (enemyHP > 0)
        return;
    // The routines go first: none of them may read the position of an enemy that is gone.
    if (GameObject* gm = engine().Find(ObjectNames::GameManager))
        for (std::string_view name : traits_.stops)
            if (!name.empty())
                engine().StopRoutine(*gm, name);
    RemoveEnemy();
}

void HitPoints::RemoveEnemy()
{
    Remove(BOSS);
}

EnemyHP::EnemyHP() : HitPoints(kMainBody) {}

void EnemyHP::RemoveEnemy()
{
    Remove(BOSS);
    Remove(BOSS_Object);
}

Boss4HP::Boss4HP() : HitPoints(kMainBody) {}

void Boss4HP::Update()
{
    tag_boss = engine().FindGameObjectsWithTag(Tags::BossSub);
    auto* animator = BOSS ? BOSS->GetComponent<Animator>() : nullptr;
    const bool shielded = !tag_boss.empty();
    if (animator) {
        if (shielded) {
            animator->SetTrigger("BOSS_Trigger2");
        } else {
            animator->ResetTrigger("BOSS_Trigger2");
            animator->SetTrigger("BOSS_Trigger");
        }
    }
    if (slider)
        slider->gameObject().SetActive(!shielded);
    ShowValue();
}

PGHP::PGHP() : HitPoints(kNoRoutines) {}
