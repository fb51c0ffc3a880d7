#include "engine/UiLayout.h"

#include "engine/Engine.h"
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPopSeconds = 0.45;
constexpr double kFlashSeconds = 0.9;
/// A panel settles in over this long; after a beaten boss it first waits while the boss breaks apart.
constexpr double kEnterSeconds = 0.35;
constexpr double kEnterAfterBossWait = 0.55;

float EaseOutBack(float t)
{
    const float c1 = 1.70158f, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
}

Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsUi(const GameObject* o)
{
    return o && o->GetComponent<RectTransform>();
}

} // namespace

void UiLayout::Animation(const GameObject& o, double now, float& scale, float& alpha, float& flash)
{
    scale = 1;
    alpha = 1;
    flash = 0;
    const auto* animator = o.GetComponent<Animator>();
    if (!animator || animator->history().empty())
        return;
    const TriggerEvent& last = animator->history().back();
    double age = now - last.time;
    if (last.name == "PanelEnter" || last.name == "PanelEnterAfterBoss") {
        const double wait = last.name == "PanelEnter" ? 0 : kEnterAfterBossWait;
        const auto t = static_cast<float>(std::clamp((age - wait) / kEnterSeconds, 0.0, 1.0));
        scale = 0.92f + 0.08f * EaseOutBack(t);
        alpha = std::clamp(t * 2.0f, 0.0f, 1.0f);
        return;
    }
    if (age >= 0 && age < kFlashSeconds)
        flash = std::sin(static_cast<float>(age / kFlashSeconds) * 3.14159f);
    if (age < 0 || age >= kPopSeconds)
        return;
    auto t = static_cast<float>(age / kPopSeconds);
    // Messages ("GameClear", "GameOver", "TextTrigger") pop in; any other trigger gives a short pulse.
    if (last.name == "GameClear" || last.name == "GameOver" || last.name == "TextTrigger") {
        scale = 0.4f + 0.6f * EaseOutBack(t);
        alpha = std::clamp(t * 2.5f, 0.0f, 1.0f);
    } else {
        scale = 1 + 0.12f * std::sin(t * 3.14159f);
    }
}

void UiLayout::Build(const Engine& engine, const Rect& root, double now)
{
    nodes_.clear();
    const Frame identity{1, 0, 0};
    for (GameObject* o : engine.objects()) {
        if (o->isTemplate() || !IsUi(o) || IsUi(o->parent()) || !o->activeInHierarchy())
            continue;
        Visit(*o, root, identity, 1, 0, false, now);
    }
}

void UiLayout::Build(const Engine& engine)
{
    Build(engine, {0, 0, kCanvasWidth, kCanvasHeight}, engine.clock().unscaledTime);
}

void UiLayout::Visit(GameObject& o, const Rect& parent, const Frame& frame, float alpha, int depth, bool disabled,
                     double now, const Rect* clip)
{
    if (!o.activeSelf() || o.destroyed())
        return;
    const auto* rt = o.GetComponent<RectTransform>();
    if (!rt)
        return;
    const Rect r = rt->Place(parent);

    float scale, fade, flash;
    Animation(o, now, scale, fade, flash);
    // My own pop is a scale about my centre, applied before my ancestors' ones.
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    const Frame f{scale * frame.scale, cx * (1 - scale) * frame.scale + frame.tx,
                  cy * (1 - scale) * frame.scale + frame.ty};
    const Rect drawn{r.x * f.scale + f.tx, r.y * f.scale + f.ty, r.width * f.scale, r.height * f.scale};

    const auto* button = o.GetComponent<Button>();
    bool dim = disabled || (button && !button->interactable);
    float a = alpha * fade;

    UiNode node{&o, r, drawn, a * (dim ? 0.5f : 1.0f), depth, dim, flash};
    if (clip) {
        // Scrolled out of view: neither drawn nor touched, and nor is anything on it.
        node.rect = Intersect(r, *clip);
        if (node.rect.width <= 0 || node.rect.height <= 0)
            return;
        node.clipped = true;
        node.clip = *clip;
    }
    nodes_.push_back(node);
    Rect inner = r;
    const Rect* childClip = clip;
    Rect viewClip;
    if (const auto* scroll = o.GetComponent<ScrollRect>()) {
        // The content moves up by the offset and shows only inside the view.
        inner.y += scroll->offset;
        viewClip = clip ? Intersect(r, *clip) : r;
        childClip = &viewClip;
    }
    for (GameObject* c : o.children())
        if (c->GetComponent<RectTransform>())
            Visit(*c, inner, f, a, depth + 1, dim, now, childClip);
}

const UiNode* UiLayout::Find(ObjectHandle handle) const
{
    for (const UiNode& n : nodes_)
        if (n.object->handle() == handle)
            return &n;
    return nullptr;
}

bool UiLayout::Interactive(const GameObject& o)
{
    return o.GetComponent<Button>() || o.GetComponent<Slider>() || o.GetComponent<Toggle>();
}

bool UiLayout::CatchesPointer(const GameObject& o)
{
    if (Interactive(o))
        return true;
    const auto* image = o.GetComponent<Image>();
    return image && image->raycastTarget;
}

const UiNode* UiLayout::TouchedAt(float x, float y) const
{
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (CatchesPointer(*it->object) && it->rect.Contains(x, y))
            return &*it;
    }
    return nullptr;
}

bool UiLayout::ReachesAt(const GameObject& o, float x, float y) const
{
    const UiNode* top = TouchedAt(x, y);
    // The touched element acts through its nearest interactive ancestor, as under a finger.
    for (const GameObject* a = top ? top->object : nullptr; a; a = a->parent())
        if (Interactive(*a))
            return a == &o;
    return false;
}

bool UiLayout::CanPress(const GameObject& o) const
{
    const UiNode* node = Find(o.handle());
    return node && CanPress(o, node->rect.x + node->rect.width / 2, node->rect.y + node->rect.height / 2);
}

bool UiLayout::CanPress(const GameObject& o, float x, float y) const
{
    const UiNode* node = Find(o.handle());
    return node && !node->inDisabledButton && Interactive(o) && ReachesAt(o, x, y);
}

int UiLayout::Backdrop() const
{
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes_[static_cast<size_t>(i)];
        const auto* image = n.object->GetComponent<Image>();
        // A button or a slider on the panel itself would be drawn over it.
        if (!image || !image->sprite.empty() || n.alpha < 0.999f || image->color.a < 0.999f ||
            n.object->GetComponent<Button>() || n.object->GetComponent<Gauge>() || n.object->GetComponent<Slider>() ||
            n.object->GetComponent<Toggle>())
            continue;
        const Rect& r = n.drawRect;
        if (r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= kCanvasWidth - 0.5f &&
            r.y + r.height >= kCanvasHeight - 0.5f)
            return i;
    }
    return -1;
}

void UiLayout::SliderTrack(const Rect& r, float& left, float& right, float& handleRadius)
{
    handleRadius = std::min(r.height * 0.5f, 70.0f);
    left = r.x + handleRadius;
    right = std::max(left, r.x + r.width - handleRadius);
}
