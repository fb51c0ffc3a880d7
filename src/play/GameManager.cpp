/*
 * Drives a stage by polling SaveStore every frame: values other objects write there become label
 * text, stage time and named routines. Start clears leftover flags and hides the templates, the
 * first Update starts the countdown, and the countdown's end sets timerStart, which lets the time
 * run. Ball_Activ, Bullet_Activ and UFO_Beam act as requests: Update reads a 1, starts the
 * matching routine and writes 0 back, so one request gives one start.
 */
#include "play/GameManager.h"

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/RoutineNames.h"

void GameManager::Start()
{
    if (timer)
        timer->SetText("TIME: 0");
    life = SaveStore::ReadInt(Keys::PlayerLife, 0);
    if (timerText)
        timerText->SetText("");
    if (lifeText)
        lifeText->SetText("LIFE: " + std::to_string(life));
    Ball.SetActive(false);
    Item_Button.SetActive(false);
    Item_Panel.SetActive(false);
    // The store outlives a stage. A Retry or IsGameOver left at 1 would make Update stop the ball
    // and shot routines in every frame.
    for (const char* key : {Keys::Long_Time, Keys::Ball_Speed_UP, Keys::Ball_Speed_Down, Keys::BallSPUP, Keys::BallSPDW,
                            Keys::Bullet, Keys::AddBall, Keys::Retry, Keys::IsGameClear, Keys::IsGameOver})
        SaveStore::WriteInt(key, 0);
    engine().UnloadUnusedAssets();
    Log::Info("メモリ開放");
}

void GameManager::Update()
{
    gameOver = SaveStore::ReadInt(Keys::IsGameOver, 0);
    retry = SaveStore::ReadInt(Keys::Retry, 0);
    life = SaveStore::ReadInt(Keys::PlayerLife, 0);
    if (lifeText)
        lifeText->SetText("LIFE: " + std::to_string(life));

    // Both routines keep a running flag at 1 and clear it at their own end. Stopped here they
    // cannot, so ClearRunningFlags writes those zeros on the lost-ball and game-over paths.
    if (retry == 1 || gameOver == 1) {
        StopRoutine(RoutineNames::BallCount);
        StopRoutine(RoutineNames::BulletCount);
    }

    if (timerStart) {
        clear = SaveStore::ReadInt(Keys::IsGameClear, 0);
        if (clear == 0 && life > 0) {
            // The fraction stays in second while the whole part is shown and stored: 12.9 is kept
            // as 12, the value the end panel turns into score.
            second += engine().clock().deltaTime;
            timeput = static_cast<int>(second);
            if (timer)
                timer->SetText("TIME: " + std::to_string(timeput));
            SaveStore::WriteInt(Keys::Second, timeput);
        }
    }

    Coin();

    if (countUP == 0) {
        StartRoutine("CountDownTimer", CountDownTimer());
        countUP = 1;
        SaveStore::WriteInt(Keys::CountUP, 1);
    }

    ball_Activ = SaveStore::ReadInt(Keys::Ball_Activ, 0);
    if (ball_Activ == 1) {
        StartRoutine(RoutineNames::BallCount, BallCount());
        SaveStore::WriteInt(Keys::Ball_Activ, 0);
    }

    bullet_Activ = SaveStore::ReadInt(Keys::Bullet_Activ, 0);
    if (bullet_Activ == 1) {
        StartRoutine(RoutineNames::BulletCount, BulletCount());
        SaveStore::WriteInt(Keys::Bullet_Activ, 0);
    }

    tagObjects_boss = engine().FindGameObjectsWithTag(Tags::BOSS);
    bossLevel = SaveStore::ReadInt(Keys::BossLevel, 0);
    // item_random latches, so the drops and fire schedules start once per stage. bossLevel has to
    // be read before this, because StartFireSchedules branches on it.
    if (!tagObjects_boss.empty() && !item_random) {
        for (ObjectRef* t : {&Item_Ball, &Item_BallDW, &Item_BallUP, &Item_Long, &Item_Bullet})
            t->SetActive(false);
        StartRoutine(RoutineNames::ItemController, ItemController());
        StartFireSchedules();
        item_random = true;
    }

    if (SaveStore::ReadInt(Keys::UFO_Beam, 0) == 1) {
        StartUfoBeams();
        SaveStore::WriteInt(Keys::UFO_Beam, 0);
    }
}

void GameManager::Coin()
{
    if (coin)
        coin->SetText(FormatN0(SaveStore::ReadInt(Keys::Coin, 0)));
}

// "3" appears after one second and "Go!" after four; the ball and the timer start at five.
Routine GameManager::CountDownTimer()
{
    static constexpr const char* kCounts[] = {"3", "2", "1", "Go!"};
    for (int step = 0; step < 4; ++step) {
        co_await Wait(1.0f);
        if (step == 0)
            SeManager::Instance()->SettingPlaySE_CountDown();
        if (timerText)
            timerText->SetText(kCounts[step]);
    }
    co_await Wait(1.0f);
    timerStart = true;
    if (timerText)
        timerText->gameObject().SetActive(false);
    Ball.SetActive(true);
    Item_Button.SetActive(true);
    if (Ball)
        engine().Instantiate(*Ball, {0, -2, 0});
    meteo = SaveStore::ReadInt(Keys::Meteo, 0);
    if (meteo == 1)
        StartMeteors();
}

// Adds two balls, at 0.5 s and 1 s, with AddBall at 1 until the second is out.
Routine GameManager::BallCount()
{
    SaveStore::WriteInt(Keys::AddBall, 1);
    co_await Wait(0.5f);
    if (Ball)
        engine().Instantiate(*Ball, {0, -4, 0});
    co_await Wait(0.5f);
    if (Ball)
        engine().Instantiate(*Ball, {0, -4, 0});
    SaveStore::WriteInt(Keys::AddBall, 0);
}
