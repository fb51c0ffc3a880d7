#include "enemies/EnemyHP.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/Haptics.h"
#include "services/SeManager.h"
#include "vocab/RoutineNames.h"

namespace {

namespace R = RoutineNames;
constexpr HitPointTraits kMainBody{true, {R::BulletCount_BOSS, R::BOSS_BULLET, R::ItemController}};
constexpr HitPointTraits kSubBosses[] = {
    {true, {R::BulletCount_BossSub[0], R::BossSub_BULLET[0]}},
    {true, {R::BulletCount_BossSub[1], R::BossSub_BULLET[1]}},
};
constexpr HitPointTraits kParts[] = {
    {false, {R::BulletCount_PG[0], R::PG_BULLET[0]}}, {false, {R::BulletCount_PG[1], R::PG_BULLET[1]}},
    {false, {R::BulletCount_PG[2], R::PG_BULLET[2]}}, {false, {R::BulletCount_PG[3], R::PG_BULLET[3]}},
    {false, {R::BulletCount_PG[4], R::PG_BULLET[4]}},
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
        engine().effects().Publish(EffectAbout(EffectKind::BossHit, gameObject(), enemyHP));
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
    PublishBroken();
    Remove(BOSS);
}

void HitPoints::PublishBroken()
{
    if (BOSS && !BOSS->destroyed())
        engine().effects().Publish(EffectAbout(EffectKind::BossBroken, *BOSS, BOSS->CompareTag(Tags::BOSS) ? 1 : 0));
}

EnemyHP::EnemyHP() : HitPoints(kMainBody) {}

void EnemyHP::RemoveEnemy()
{
    PublishBroken();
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
