#include "engine/Ui.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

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

bool Button::Press()
{
    if (!interactable)
        return false;
    // Without an engine there are no frames to tell presses apart.
    if (owned()) {
        const long frame = gameObject().engine().framesRun();
        if (frame == pressedAfter_)
            return false;
        pressedAfter_ = frame;
    }
    if (onClick)
        onClick();
    return true;
}

void Button::Refuse()
{
    if (interactable || !onRefused)
        return;
    if (owned()) {
        const long frame = gameObject().engine().framesRun();
        if (frame == pressedAfter_)
            return;
        pressedAfter_ = frame;
    }
    onRefused();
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

std::string Text::Shown() const
{
    std::string shown = capitals ? ToCapitals(text) : text;
    if (!numberApart)
        return shown;
    std::string out;
    out.reserve(shown.size() + 2);
    for (size_t i = 0; i < shown.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if (i > 0 && c >= '0' && c <= '9' && std::isalpha(static_cast<unsigned char>(shown[i - 1])))
            out += ' ';
        out += shown[i];
    }
    return out;
}

namespace {

char32_t Upper(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // Latin-1: a-grave to thorn, except the division sign; y-diaeresis has its capital elsewhere.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32; // Cyrillic
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    return c;
}

} // namespace

std::string ToCapitals(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<uint8_t>(s[i]);
        const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        if (i + len > s.size() || len > 2) {
            // Three- and four-byte characters (CJK and beyond) have no capitals here.
            out.append(s.substr(i, std::min(len, s.size() - i)));
            i += len;
            continue;
        }
        char32_t c = len == 1 ? b : (static_cast<char32_t>(b & 0x1F) << 6) | (static_cast<uint8_t>(s[i + 1]) & 0x3F);
        c = Upper(c);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        i += len;
    }
    return out;
}
