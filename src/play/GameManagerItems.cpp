// Paddle shots and the boss-stage pickup drops of GameManager.
#include "play/GameManager.h"

#include "engine/Engine.h"
#include "play/BoostEffects.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

// When ShotVolleys gives 0, validTime keeps its earlier value.
void GameManager::BulletLevel()
{
    bulletLevel = SaveStore::ReadInt(Keys::BuLevel, 1);
    if (int volleys = BoostEffects::ShotVolleys(bulletLevel))
        validTime = volleys;
}

// Below level 10 the volleys are 0.3 s apart, from level 10 on 0.15 s. With validTime 0 the loop
// is skipped and the Bullet flag is left untouched.
Routine GameManager::BulletCount()
{
    BulletLevel();
    for (int count = 0; count < validTime; ++count) {
        // While the item panel has stopped the clock the cycle is silent.
        if (engine().clock().timeScale == 1.0f)
            SeManager::Instance()->SettingPlaySE_BulletPlayer();
        SaveStore::WriteInt(Keys::Bullet, 1);
        co_await Wait(bulletLevel < 10 ? 0.3f : 0.15f);

        offset1 = {0.5f, 1, 0};
        offset2 = {-0.5f, 1, 0};
        offset3 = {1.5f, 1, 0};
        offset4 = {-1.5f, 1, 0};
        if (Bullet && player) {
            // Read after the wait, so the shots leave from where the paddle is now and not from
            // where the sound began.
            const Vector3 at = player->transform().position();
            engine().Instantiate(*Bullet, at + offset1);
            engine().Instantiate(*Bullet, at + offset2);
            if (BoostEffects::ShotsPerVolley(bulletLevel) == 4) {
                engine().Instantiate(*Bullet, at + offset3);
                engine().Instantiate(*Bullet, at + offset4);
            }
        }
        // Lowered in the last pass, after its shots are out, so the flag covers the whole series.
        if (count == validTime - 1)
            SaveStore::WriteInt(Keys::Bullet, 0);
    }
}

void GameManager::ItemSerect()
{
    tagObjects_ball = engine().FindGameObjectsWithTag(Tags::Ball);
    // A ball lost earlier in this frame is still found until the frame ends; it is not in play.
    int balls = 0;
    for (GameObject* b : tagObjects_ball)
        balls += !b->destroyed();

    // One ball gives an even choice between Item_Ball and Item_Bullet; two or more give one of the
    // three other kinds. With no ball in play chosen stays null and nothing drops.
    ObjectRef* chosen = nullptr;
    if (balls == 1) {
        chosen = engine().random().Range(0, 2) == 0 ? &Item_Ball : &Item_Bullet;
    } else if (balls >= 2) {
        ObjectRef* kinds[] = {&Item_BallUP, &Item_BallDW, &Item_Long};
        chosen = kinds[engine().random().Range(0, 3)];
    }
    if (!chosen || !*chosen)
        return;
    (*chosen)->SetActive(true);
    // Update hid the templates when the boss appeared, so the chosen one is shown again before it
    // is cloned.
    engine().Instantiate(**chosen, {0, 0, 0});
}

// The first drop comes after 10 s and the hundredth after 1000 s.
Routine GameManager::ItemController()
{
    for (int count = 0; count < 100; ++count) {
        co_await Wait(10.0f);
        ItemSerect();
    }
}
