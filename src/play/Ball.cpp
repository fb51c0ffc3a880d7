#include "play/Ball.h"

#include "engine/Engine.h"
#include "play/BoostEffects.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <algorithm>

namespace {
// Sines of 5° and 65° bound x, of 25° and 85° bound y; zero counts as not negative.
float LimitX(float x)
{
    return x >= 0 ? std::clamp(x, 0.0871558f, 0.9063078f) : std::clamp(x, -0.9063078f, -0.0871557f);
}
float LimitY(float y)
{
    return y >= 0 ? std::clamp(y, 0.4226183f, 0.9961947f) : std::clamp(y, -0.9961947f, -0.4226183f);
}
} // namespace

void Ball::Start()
{
    body_ = gameObject().GetComponent<RigidBody>();
    speed = kNormalSpeed;
    body_->SetPosition({0, -5, 0});
    float r = engine().random().Range(0.0f, 90.0f);
    body_->SetVelocity({speed, r, 0});
    SpeedChange();
}

void Ball::Update()
{
    BallSpeed();
    over = SaveStore::ReadInt(Keys::IsGameOver, 0);
    clear = SaveStore::ReadInt(Keys::IsGameClear, 0);
    retry = SaveStore::ReadInt(Keys::Retry, 0);
    if (over == 1 || clear == 1 || retry == 1)
        engine().Destroy(gameObject());
}

void Ball::OnCollisionEnter(const Collision& collision)
{
    SeManager::Instance()->SettingPlaySE_Ball();
    SpeedChange();
    if (collision.other.CompareTag(Tags::Player)) {
        // Off the paddle the ball leaves along the line from the paddle's
        // centre, so the player aims by where the ball lands on it.
        Vector3 away = (body_->position() - collision.other.transform().position()).normalized();
        body_->SetVelocity(away * body_->velocity().length());
    }
}

void Ball::SpeedChange()
{
    if (!body_)
        return;
    Vector3 v = body_->velocity().normalized() * speed;
    Vector3 dir = v.normalized();
    body_->SetVelocity({speed * LimitX(dir.x), speed * LimitY(dir.y), 0});
}

Vector3 Ball::Velocity() const
{
    return body_ ? body_->velocity() : Vector3{};
}

void Ball::BallSpeed()
{
    ball_SpeedUP = SaveStore::ReadInt(Keys::Ball_Speed_UP, 0);
    ball_SpeedDW = SaveStore::ReadInt(Keys::Ball_Speed_Down, 0);
    if (ball_SpeedUP == 1 && !a) {
        speed = kFastSpeed;
        StartRoutine("Ball_Speed_UP", Ball_Speed_UP());
        StartRoutine("ResetUP", ResetUP());
        a = true;
    }
    if (ball_SpeedDW == 1 && !b) {
        speed = kSlowSpeed;
        StartRoutine("Ball_Speed_Down", Ball_Speed_Down());
        StartRoutine("ResetDW", ResetDW());
        b = true;
    }
}

void Ball::BallUpLevel()
{
    level = SaveStore::ReadInt(Keys::UpLevel, 1);
    if (int ticks = BoostEffects::PeriodTicks(level))
        upValidTime = ticks;
}

void Ball::BallDwLevel()
{
    level = SaveStore::ReadInt(Keys::DwLevel, 1);
    if (int ticks = BoostEffects::PeriodTicks(level))
        dwValidTime = ticks;
}

Routine Ball::Ball_Speed_UP()
{
    BallUpLevel();
    SaveStore::WriteInt(Keys::BallSPUP, 1);
    return SpeedPeriod(upValidTime);
}

Routine Ball::Ball_Speed_Down()
{
    BallDwLevel();
    SaveStore::WriteInt(Keys::BallSPDW, 1);
    return SpeedPeriod(dwValidTime);
}

Routine Ball::SpeedPeriod(const int& ticks)
{
    for (int i = 0; i < ticks; ++i) {
        co_await Wait(BoostEffects::kPeriodTick);
        if (i == ticks - 1)
            speed = kNormalSpeed;
    }
}

Routine Ball::ResetUP()
{
    return ResetSignal(Keys::Ball_Speed_UP, Keys::BallSPUP, a);
}

Routine Ball::ResetDW()
{
    return ResetSignal(Keys::Ball_Speed_Down, Keys::BallSPDW, b);
}

Routine Ball::ResetSignal(const char* signal, const char* runningFlag, bool& latch)
{
    co_await Wait(1.0f);
    co_await Wait(1.0f);
    SaveStore::WriteInt(signal, 0);
    SaveStore::WriteInt(runningFlag, 0);
    latch = false;
}
