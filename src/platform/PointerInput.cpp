#include "platform/PointerInput.h"

#include "engine/UiLayout.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

namespace {

void Activate(GameObject& o)
{
    if (auto* button = o.GetComponent<Button>()) {
        button->Press();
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
    // The topmost element takes the touch; its nearest interactive ancestor acts on it.
    const UiNode* top = layout.TouchedAt(x, y);
    if (StartSteering(x, y, layout, top) || !top)
        return;
    const GameObject& o = *top->object;
    // A finger on a scrolling view (or on a button in it) may be the start of a drag.
    for (const GameObject* a = &o; a; a = a->parent())
        if (auto* scroll = a->GetComponent<ScrollRect>()) {
            scroll_ = a->handle();
            scroll->velocity = 0;
            downY_ = lastMoveY_ = y;
            startOffset_ = lastOffset_ = scroll->offset;
            break;
        }
    for (const GameObject* a = &o; a; a = a->parent()) {
        if (!UiLayout::Interactive(*a))
            continue;
        // A control that takes no press still holds the finger: nothing under it is pressed instead.
        if (a->GetComponent<Slider>()) {
            if (layout.CanPress(*a, x, y)) {
                slider_ = a->handle();
                DragTo(x, layout);
            }
        } else {
            pressed_ = a->handle();
        }
        return;
    }
}

bool PointerInput::StartSteering(float x, float y, const UiLayout& layout, const UiNode* top)
{
    if (field_.valuePerUnit <= 0)
        return false;
    const UiNode* steering = nullptr;
    for (const UiNode& node : layout.nodes())
        if (node.object->name == "Slider" && node.object->GetComponent<Slider>())
            steering = &node;
    if (!steering || steering->inDisabledButton)
        return false;
    // Buttons keep their touches, and a panel drawn over the field keeps it from steering.
    const GameObject* taker = nullptr;
    for (const GameObject* a = top ? top->object : nullptr; a && !taker; a = a->parent())
        if (UiLayout::Interactive(*a))
            taker = a;
    const bool open = !top && y <= field_.top;
    if (!open && taker != steering->object)
        return false;
    steering_ = steering->object->handle();
    steerX_ = x;
    return true;
}

void PointerInput::SteerTo(float x, const UiLayout& layout)
{
    const UiNode* node = layout.Find(steering_);
    auto* slider = node ? node->object->GetComponent<Slider>() : nullptr;
    if (!slider)
        return;
    // One to one: the paddle goes as far on screen as the finger did, from where it stood.
    slider->SetValue(slider->value() + (x - steerX_) * field_.valuePerUnit);
    steerX_ = x;
}

void PointerInput::Move(float x, float y, const UiLayout& layout)
{
    if (!steering_.IsNull())
        SteerTo(x, layout);
    if (!slider_.IsNull())
        DragTo(x, layout);
    const UiNode* view = scroll_.IsNull() ? nullptr : layout.Find(scroll_);
    if (!view)
        return;
    // Past a small slop the touch is a drag of the list, not a press of what lies under it.
    constexpr float kSlop = 24;
    if (!scrolling_ && std::fabs(y - downY_) > kSlop) {
        scrolling_ = true;
        pressed_ = {};
    }
    if (scrolling_) {
        auto* scroll = view->object->GetComponent<ScrollRect>();
        ScrollTo(*scroll, *view, startOffset_ + (y - downY_));
        lastMoveY_ = y;
    }
}

void PointerInput::ScrollTo(ScrollRect& scroll, const UiNode& view, float offset)
{
    scroll.offset = std::clamp(offset, 0.0f, scroll.MaxOffset(view.rect.height));
}

void PointerInput::Wheel(float x, float y, float notches, const UiLayout& layout)
{
    // The topmost element takes the wheel: a panel over the list keeps it from scrolling.
    const UiNode* top = layout.TouchedAt(x, y);
    for (GameObject* a = top ? top->object : nullptr; a; a = a->parent())
        if (auto* scroll = a->GetComponent<ScrollRect>()) {
            if (const UiNode* view = layout.Find(a->handle())) {
                scroll->velocity = 0;
                // One notch moves the list by about one row of stage buttons.
                ScrollTo(*scroll, *view, scroll->offset - notches * 200);
            }
            return;
        }
}

void PointerInput::Scroll(const UiLayout& layout, float dt)
{
    if (dt <= 0)
        return;
    for (const UiNode& node : layout.nodes()) {
        auto* scroll = node.object->GetComponent<ScrollRect>();
        if (!scroll)
            continue;
        if (scrolling_ && node.object->handle() == scroll_) {
            // While dragged, the view keeps the finger's recent speed for the fling at its release.
            const float v = (scroll->offset - lastOffset_) / dt;
            scroll->velocity = 0.6f * scroll->velocity + 0.4f * v;
            lastOffset_ = scroll->offset;
            continue;
        }
        if (scroll->velocity == 0)
            continue;
        ScrollTo(*scroll, node, scroll->offset + scroll->velocity * dt);
        scroll->velocity *= std::exp(-4.0f * dt);
        const float max = scroll->MaxOffset(node.rect.height);
        if (std::fabs(scroll->velocity) < 20 || scroll->offset <= 0 || scroll->offset >= max)
            scroll->velocity = 0;
    }
}

void PointerInput::Up(float x, float y, const UiLayout& layout, Engine& engine)
{
    if (!pressed_.IsNull()) {
        // Clicked where the finger lifts, if it still meets the control there.
        GameObject* o = engine.Resolve(pressed_);
        // The layout is this frame's: the control may have been hidden since.
        if (o && o->activeInHierarchy()) {
            if (layout.CanPress(*o, x, y))
                Activate(*o);
            else if (layout.Refuses(*o, x, y))
                o->GetComponent<Button>()->Refuse();
        }
    }
    if (!slider_.IsNull())
        DragTo(x, layout);
    if (!steering_.IsNull())
        SteerTo(x, layout);
    Cancel();
}

void PointerInput::Cancel()
{
    pressed_ = {};
    slider_ = {};
    steering_ = {};
    scroll_ = {};
    scrolling_ = false;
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
    UiLayout::SliderTrack(node->rect, left, right, radius);
    const float t = right > left ? std::clamp((x - left) / (right - left), 0.0f, 1.0f) : 0.5f;
    slider->SetValue(slider->minValue() + t * (slider->maxValue() - slider->minValue()));
}

void PointerInput::Steer(Engine& engine, float dt)
{
    if (steer_ == 0 || dragging())
        return;
    Slider* slider = SteeringSlider(engine);
    if (!slider)
        return;
    // Crossing the whole range takes 0.7 s: quick, yet fine enough to aim.
    const float rate = (slider->maxValue() - slider->minValue()) / 0.7f;
    slider->SetValue(slider->value() + static_cast<float>(steer_) * rate * dt);
}

bool PointerInput::Press(Engine& engine, const UiLayout& layout, const char* name)
{
    GameObject* o = engine.Find(name);
    return o && Press(layout, *o);
}

bool PointerInput::Press(const UiLayout& layout, GameObject& o)
{
    if (!layout.CanPress(o))
        return false;
    Activate(o);
    return true;
}
