#include "app/PointerInput.h"

#include "app/UiLayout.h"
#include "app/UiRenderer.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

#include <algorithm>

namespace {

bool Inside(const Rect& r, float x, float y)
{
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

bool Interactive(const GameObject& o)
{
    return o.GetComponent<Button>() || o.GetComponent<Slider>() || o.GetComponent<Toggle>();
}

/// Panels block what lies under them; labels do not, so a caption never hides its button.
bool CatchesPointer(const GameObject& o)
{
    return Interactive(o) || o.GetComponent<Image>();
}

void Activate(GameObject& o)
{
    if (auto* button = o.GetComponent<Button>()) {
        if (button->interactable && button->onClick)
            button->onClick();
        return;
    }
    if (auto* toggle = o.GetComponent<Toggle>()) {
        // In a group a toggle that is on stays on, like a radio button.
        if (toggle->group() && toggle->isOn())
            return;
        toggle->SetIsOn(!toggle->isOn());
    }
}

} // namespace

Slider* SteeringSlider(Engine& engine)
{
    // By name: the settings panel's volume sliders are not for steering.
    GameObject* o = engine.Find("Slider");
    return o ? o->GetComponent<Slider>() : nullptr;
}

void PointerInput::Down(float x, float y, const UiLayout& layout)
{
    Cancel();
    const auto& nodes = layout.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const GameObject& o = *it->object;
        if (!CatchesPointer(o) || !Inside(it->rect, x, y))
            continue;
        // The topmost element takes the touch; its nearest interactive ancestor acts on it.
        for (const GameObject* a = &o; a; a = a->parent()) {
            if (!Interactive(*a))
                continue;
            if (a->GetComponent<Slider>()) {
                slider_ = a->handle();
                DragTo(x, layout);
            } else {
                pressed_ = a->handle();
            }
            return;
        }
        return;
    }
}

void PointerInput::Move(float x, float, const UiLayout& layout)
{
    if (!slider_.IsNull())
        DragTo(x, layout);
}

void PointerInput::Up(float x, float y, const UiLayout& layout, Engine& engine)
{
    if (!pressed_.IsNull()) {
        GameObject* o = engine.Resolve(pressed_);
        const UiNode* node = layout.Find(pressed_);
        if (o && node && o->activeInHierarchy() && Inside(node->rect, x, y))
            Activate(*o);
    }
    if (!slider_.IsNull())
        DragTo(x, layout);
    Cancel();
}

void PointerInput::Cancel()
{
    pressed_ = {};
    slider_ = {};
}

void PointerInput::DragTo(float x, const UiLayout& layout)
{
    const UiNode* node = layout.Find(slider_);
    if (!node)
        return;
    auto* slider = node->object->GetComponent<Slider>();
    if (!slider)
        return;
    float left, right, radius;
    UiRenderer::SliderTrack(node->rect, left, right, radius);
    const float t = right > left ? std::clamp((x - left) / (right - left), 0.0f, 1.0f) : 0.5f;
    slider->SetValue(slider->minValue() + t * (slider->maxValue() - slider->minValue()));
}

void PointerInput::Steer(Engine& engine, float dt)
{
    if (steer_ == 0 || !slider_.IsNull())
        return;
    Slider* slider = SteeringSlider(engine);
    if (!slider)
        return;
    // Crossing the whole range takes 0.7 s: quick, yet fine enough to aim.
    const float rate = (slider->maxValue() - slider->minValue()) / 0.7f;
    slider->SetValue(slider->value() + static_cast<float>(steer_) * rate * dt);
}

bool PointerInput::Press(Engine& engine, const char* name)
{
    GameObject* o = engine.Find(name);
    if (!o || !Interactive(*o))
        return false;
    Activate(*o);
    return true;
}
