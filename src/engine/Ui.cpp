#include "engine/Ui.h"

#include "engine/Engine.h"

#include <algorithm>

void Slider::SetValue(float v)
{
    value_ = std::clamp(v, min_, max_);
}

void Slider::SetRange(float lo, float hi)
{
    min_ = lo;
    max_ = std::max(lo, hi);
    value_ = std::clamp(value_, min_, max_);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (group_) {
        auto& v = group_->toggles_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    group_ = group;
    if (group_)
        group_->toggles_.push_back(this);
}

void Toggle::SetIsOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    if (on_ && group_)
        for (Toggle* other : group_->toggles_)
            if (other != this && other->on_) {
                other->on_ = false;
                if (other->onValueChanged)
                    other->onValueChanged(false);
            }
    if (onValueChanged)
        onValueChanged(on_);
}

Toggle* ToggleGroup::ActiveToggle() const
{
    for (Toggle* t : toggles_)
        if (t->isOn())
            return t;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name)
{
    if (!IsSet(name))
        set_.emplace_back(name);
    double t = Engine::HasCurrent() ? Engine::Current().clock().unscaledTime : 0;
    long f = Engine::HasCurrent() ? Engine::Current().clock().frameCount : 0;
    history_.push_back({std::string(name), t, f});
    // Keep the history bounded: some triggers are fired every frame.
    if (history_.size() > 256)
        history_.erase(history_.begin(), history_.begin() + 128);
    ++fired_[std::string(name)];
}

void Animator::ResetTrigger(std::string_view name)
{
    set_.erase(std::remove(set_.begin(), set_.end(), name), set_.end());
}

bool Animator::IsSet(std::string_view name) const
{
    return std::find(set_.begin(), set_.end(), name) != set_.end();
}

int Animator::TimesFired(std::string_view name) const
{
    auto it = fired_.find(name);
    return it == fired_.end() ? 0 : it->second;
}
