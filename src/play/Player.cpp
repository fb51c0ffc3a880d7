#include "play/Player.h"

#include "play/Ball.h"
#include "play/BoostEffects.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void Player::Start()
{
    Axis_X = 2;
    animator_ = gameObject().GetComponent<Animator>();
}

void Player::Update()
{
    playerLong = SaveStore::ReadInt(Keys::PlayerLong, 0);
    if (playerLong == 1) {
        StartRoutine("PlayerLong", PlayerLong());
        SaveStore::WriteInt(Keys::PlayerLong, 0);
    }
    TouchSlider();
}

void Player::TouchSlider()
{
    if (!mySlider)
        return;
    touchX = mySlider->value();
    transform().SetPosition({touchX, kY, 0});
    transform().SetScale({static_cast<float>(Axis_X), 0.5f, 0});
}

void Player::PlayerLevel()
{
    level = SaveStore::ReadInt(Keys::LongLevel, 1);
    if (int ticks = BoostEffects::PeriodTicks(level))
        validTime = ticks;
}

Routine Player::PlayerLong()
{
    PlayerLevel();
    for (int i = 0; i < validTime; ++i) {
        co_await Wait(BoostEffects::kPeriodTick);
        if (i == 0) {
            SaveStore::WriteInt(Keys::Long_Time, 1);
            if (animator_)
                animator_->SetTrigger("LongTrigger");
            Axis_X = 4;
            if (mySlider)
                mySlider->SetRange(kLongMin, kLongMax);
        }
        if (i == validTime - 1) {
            if (animator_)
                animator_->SetTrigger("ShortTrigger");
            Axis_X = 2;
            if (mySlider)
                mySlider->SetRange(kNormalMin, kNormalMax);
            SaveStore::WriteInt(Keys::Long_Time, 0);
        }
    }
}
