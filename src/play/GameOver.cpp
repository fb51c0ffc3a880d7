#include "play/GameOver.h"

#include "engine/Engine.h"
#include "play/PanelManager.h"
#include "vocab/Tags.h"
#include "services/Haptics.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/RoutineNames.h"

#include <algorithm>

void ClearRunningFlags()
{
    for (const char* key : {Keys::Long_Time, Keys::Ball_Speed_UP, Keys::Ball_Speed_Down, Keys::BallSPUP, Keys::BallSPDW,
                            Keys::Bullet, Keys::AddBall})
        SaveStore::WriteInt(key, 0);
}

void EndTheLostStage(Engine& engine)
{
    SaveStore::WriteInt(Keys::IsGameOver, 1);
    ClearRunningFlags();
    if (GameObject* panel = engine.Find(ObjectNames::PanelScript))
        if (auto* pm = panel->GetComponent<PanelManager>())
            pm->Stopgame();
}

void GameOver::OnCollisionEnter(const Collision& collision)
{
    GameObject& arriving = collision.other;
    // A ball already taken this frame has been counted; it arrives only once.
    if (!arriving.CompareTag(Tags::Ball) || arriving.destroyed())
        return;
    tagObjects_ball = engine().FindGameObjectsWithTag(Tags::Ball);
    // Balls that reached the wall earlier in this step are still found until
    // the end of the frame; counting them too would let two last balls each
    // see the other and leave the stage with no ball.
    int inPlay = 0;
    for (auto* b : tagObjects_ball)
        inPlay += !b->destroyed();

    if (inPlay > 1) {
        engine().Destroy(arriving);
        return;
    }
    // Lives never read below 0, however the stage was entered.
    int life = std::max(0, SaveStore::ReadInt(Keys::PlayerLife, 0) - 1);
    if (lifeText)
        lifeText->SetText("LIFE: " + std::to_string(life));
    SaveStore::WriteInt(Keys::PlayerLife, life);
    SaveStore::WriteInt(Keys::Ball_Speed_UP, 0);
    Haptics::Pulse(engine(), Haptics::kLostBall);
    engine().effects().Publish(EffectAbout(EffectKind::BallLost, arriving));
    engine().Destroy(arriving);

    if (life > 0) {
        engine().clock().timeScale = 1;
        ClearRunningFlags();
        SaveStore::WriteInt(Keys::HP, 1);
        StartRoutine(RoutineNames::Retry, Retry());
    } else {
        EndTheLostStage(engine());
    }
}

Routine GameOver::Retry()
{
    SeManager::Instance()->SettingPlaySE_Retry();
    SaveStore::WriteInt(Keys::Retry, 1);
    co_await Wait(1.0f);
    if (timerText) {
        timerText->gameObject().SetActive(true);
        timerText->SetText("Retry");
    }
    co_await Wait(1.0f);
    if (timerText)
        timerText->SetText("Start!");
    co_await Wait(1.0f);
    if (timerText)
        timerText->gameObject().SetActive(false);
    SaveStore::WriteInt(Keys::Retry, 0);
    if (Ball)
        engine().Instantiate(*Ball, {0, -2, 0});
}
