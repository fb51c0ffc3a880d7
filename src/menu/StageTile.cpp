#include "menu/StageTile.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
constexpr float kShakeSeconds = 0.36f;
constexpr float kShakeWidth = 16;  ///< canvas units at the first swing
constexpr float kShakeRate = 4.5f; ///< swings (there and back) over the shake
} // namespace

StageTile::State StageTile::StateOf(int level, int clear)
{
    // A stage below the highest cleared one was cleared on the way; its own unlock key says so for an edited save.
    if (level <= clear || SaveStore::ReadInt(Keys::Unlock(level), 0) == 1)
        return State::Cleared;
    return clear >= level - 1 ? State::Open : State::Locked;
}

std::string StageTile::Clock(int seconds)
{
    seconds = std::max(seconds, 0);
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

void StageTile::Start()
{
    state_ = StateOf(level, SaveStore::ReadInt(Keys::CLEAR, 0));
    const int best = SaveStore::ReadInt(Keys::BestTime(level), 0);
    // A boss tile keeps its colour: the badge and the colour together make it unmistakable.
    if (button && state_ == State::Cleared && !boss)
        button->color = clearedColor;
    checkMark.SetActive(state_ == State::Cleared);
    if (timeText) {
        // Saves from before best times were kept have none: the check says enough.
        timeText->SetText(state_ == State::Cleared && best > 0 ? Clock(best) : "");
        timeText->gameObject().SetActive(!timeText->text.empty());
    }
    // The next stage to play is ringed in gold; a boss stage is ringed in its red whatever its state.
    ring.SetActive(state_ == State::Open || boss);
    if (GameObject* r = ring.get())
        if (auto* image = r->GetComponent<Image>(); image && state_ != State::Open)
            image->color = bossRing;
    if (button)
        button->onRefused = [this] { Refused(); };
    rest_.clear();
    for (const ObjectRef& part : parts)
        if (GameObject* o = part.get())
            if (auto* rect = o->GetComponent<RectTransform>())
                rest_.push_back({part, rect->offsetMin, rect->offsetMax});
}

void StageTile::Refused()
{
    SeManager::Instance()->PlaySE_Locked();
    shakeStart_ = engine().clock().unscaledTime;
}

float StageTile::shaking() const
{
    if (shakeStart_ < 0 || !owned())
        return 0;
    const double left = kShakeSeconds - (engine().clock().unscaledTime - shakeStart_);
    return left > 0 ? static_cast<float>(left) : 0;
}

void StageTile::Update()
{
    if (shakeStart_ < 0)
        return;
    const float left = shaking();
    // A swing that dies away: a head shaken "no".
    const float t = 1 - left / kShakeSeconds;
    const float dx = left > 0 ? kShakeWidth * (1 - t) * std::sin(2 * std::numbers::pi_v<float> * kShakeRate * t) : 0;
    for (const Rest& r : rest_)
        if (GameObject* o = r.part.get())
            if (auto* rect = o->GetComponent<RectTransform>()) {
                rect->offsetMin = {r.min.x + dx, r.min.y};
                rect->offsetMax = {r.max.x + dx, r.max.y};
            }
    if (left <= 0)
        shakeStart_ = -1;
}
