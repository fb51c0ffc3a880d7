#include "enemies/PlayerHP.h"

#include "engine/Engine.h"
#include "play/GameOver.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/RoutineNames.h"

namespace {
constexpr int kShotDamage = 2;
constexpr int kMeteorDamage = 10;
constexpr int kBeamHeal = 2;
} // namespace

void PlayerHP::Start()
{
    if (slider)
        slider->maxValue = static_cast<float>(playerHP);
}

void PlayerHP::Update()
{
    if (slider)
        slider->value = static_cast<float>(playerHP);
    HP = SaveStore::ReadInt(Keys::HP, 0);
    if (HP == 1) {
        playerHP = kFull;
        SaveStore::WriteInt(Keys::HP, 0);
    }
}

void PlayerHP::OnCollisionEnter(const Collision& collision)
{
    tagObjects_ball = engine().FindGameObjectsWithTag(Tags::Ball);
    const int retry = SaveStore::ReadInt(Keys::Retry, 0);
    if (!tagObjects_ball.empty() && retry != 1) {
        const GameObject& other = collision.other;
        if (other.CompareTag(Tags::Bullet)) {
            SeManager::Instance()->SettingPlaySE_PlayerHP();
            playerHP -= kShotDamage;
        }
        if (other.CompareTag(Tags::Meteo)) {
            SeManager::Instance()->SettingPlaySE_PlayerHP();
            playerHP -= kMeteorDamage;
        }
        if (other.CompareTag(Tags::UfoBeam) && playerHP < kFull) {
            SeManager::Instance()->SettingPlaySE_Item();
            playerHP += kBeamHeal;
        }
    }
    if (playerHP <= 0)
        LoseLife();
}

void PlayerHP::LoseLife()
{
    // Once the stage is over (here, at the bottom wall or by a clear) the
    // gauge stays empty under the shots still falling: no second loss, no
    // second end panel.
    if (lastLifeLost_ || SaveStore::ReadInt(Keys::IsGameOver, 0) == 1 || SaveStore::ReadInt(Keys::IsGameClear, 0) == 1)
        return;
    const int before = SaveStore::ReadInt(Keys::PlayerLife, 0);
    const int life = before > 0 ? before - 1 : before;
    if (lifeText)
        lifeText->SetText("LIFE: " + std::to_string(life));
    SaveStore::WriteInt(Keys::PlayerLife, life);

    ballObjects = engine().FindGameObjectsWithTag(Tags::Ball);
    for (GameObject* ball : ballObjects)
        engine().Destroy(*ball);

    if (life > 0) {
        if (GameObject* wall = engine().Find(ObjectNames::WallBottom))
            if (auto* over = wall->GetComponent<GameOver>())
                over->StartRoutine(RoutineNames::Retry, over->Retry());
        playerHP = kFull;
        return;
    }
    lastLifeLost_ = true;
    EndTheLostStage(engine());
}
