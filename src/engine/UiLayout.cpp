#include "engine/UiLayout.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPopSeconds = 0.45;
constexpr double kFlashSeconds = 0.9;
/// A panel settles in over this long; after a beaten boss it first waits while the boss breaks apart.
constexpr double kEnterSeconds = 0.35;
constexpr double kEnterAfterBossWait = 0.55;

// Runs from 0 at t = 0 to 1 at t = 1, overshooting to about 1.1 near t = 0.58. A popping message
// therefore grows from 0.4 to about 1.06 of its size before settling at 1.
float EaseOutBack(float t)
{
    const float c1 = 1.70158f, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
}

Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that don't meet give a zero width or height, never a negative one; Visit relies
    // on this to drop hidden elements.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsUi(const GameObject* o)
{
    return o && o->GetComponent<RectTransform>();
}

bool Within(const GameObject* inner, const GameObject* outer)
{
    for (; inner; inner = inner->parent())
        if (inner == outer)
            return true;
    return false;
}

/// Edges of a touch area while it grows.
struct Edges
{
    float left, bottom, right, top;
};

/// Keeps `grow` (around `own`) off `other`: on the axis where the two lie
/// furthest apart it takes `share` of the gap between them.
void KeepOff(Edges& grow, const Rect& own, const Rect& other, float share)
{
    const float ownRight = own.x + own.width, ownTop = own.y + own.height;
    const float otherRight = other.x + other.width, otherTop = other.y + other.height;
    // Rows laid edge to edge may overlap by a rounding error: they still only touch.
    constexpr float kTouching = 0.01f;
    const bool right = other.x >= ownRight - kTouching, left = own.x >= otherRight - kTouching;
    const bool above = other.y >= ownTop - kTouching, below = own.y >= otherTop - kTouching;
    const float gapX = right ? std::max(0.0f, other.x - ownRight) : left ? std::max(0.0f, own.x - otherRight) : -1;
    const float gapY = above ? std::max(0.0f, other.y - ownTop) : below ? std::max(0.0f, own.y - otherTop) : -1;
    if (gapX < 0 && gapY < 0)
        return; // over or under it: the drawing order decides, not a margin
    // Both sides of a pair pick the same axis, so their shares never meet.
    if (gapX >= gapY) {
        if (right)
            grow.right = std::min(grow.right, ownRight + share * gapX);
        else
            grow.left = std::max(grow.left, own.x - share * gapX);
    } else if (above) {
        grow.top = std::min(grow.top, ownTop + share * gapY);
    } else {
        grow.bottom = std::max(grow.bottom, own.y - share * gapY);
    }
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

void UiLayout::Build(const Engine& engine, const Rect& root, double now, const Rect* safe)
{
    nodes_.clear();
    const Frame identity{1, 0, 0};
    for (GameObject* o : engine.objects()) {
        if (o->isTemplate() || !IsUi(o) || IsUi(o->parent()) || !o->activeInHierarchy())
            continue;
        Visit(*o, root, identity, 1, 0, false, now);
    }
    AddMargins(safe ? *safe : root);
}

void UiLayout::Build(const Engine& engine)
{
    Rect safe{0, 0, kCanvasWidth, kCanvasHeight};
    const Device& device = engine.device();
    const auto w = static_cast<float>(device.ScreenWidth()), h = static_cast<float>(device.ScreenHeight());
    if (w > 0 && h > 0) {
        const Rect a = device.SafeArea();
        safe = {a.x / w * kCanvasWidth, a.y / h * kCanvasHeight, a.width / w * kCanvasWidth,
                a.height / h * kCanvasHeight};
    }
    Build(engine, {0, 0, kCanvasWidth, kCanvasHeight}, engine.clock().unscaledTime, &safe);
}

void UiLayout::AddMargins(const Rect& safe)
{
    // Controls a finger reaches at their middle; a covered one is nobody's neighbour.
    std::vector<size_t> controls;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const UiNode& n = nodes_[i];
        if (Interactive(*n.object) && n.rect.width > 0 && n.rect.height > 0 &&
            ReachesAt(*n.object, n.rect.x + n.rect.width / 2, n.rect.y + n.rect.height / 2))
            controls.push_back(i);
    }
    std::vector<Rect> grown;
    grown.reserve(controls.size());
    for (size_t i : controls) {
        const UiNode& n = nodes_[i];
        const Rect& r = n.rect;
        const float padX = std::max(0.0f, kFingertip - r.width) / 2, padY = std::max(0.0f, kFingertip - r.height) / 2;
        Edges e{r.x - padX, r.y - padY, r.x + r.width + padX, r.y + r.height + padY};
        // Never into a cut-out, nor out of a scrolling view; the drawn shape itself stays whole.
        for (const Rect* bound : {&safe, n.clipped ? &n.clip : nullptr}) {
            if (!bound)
                continue;
            e.left = std::max(e.left, std::min(r.x, bound->x));
            e.bottom = std::max(e.bottom, std::min(r.y, bound->y));
            e.right = std::min(e.right, std::max(r.x + r.width, bound->x + bound->width));
            e.top = std::min(e.top, std::max(r.y + r.height, bound->y + bound->height));
        }
        for (size_t j : controls)
            if (j != i && !Within(nodes_[j].object, n.object) && !Within(n.object, nodes_[j].object))
                KeepOff(e, r, nodes_[j].rect, 0.5f);
        // A panel drawn over the margin would take the touch there: the margin stops at its edge.
        for (size_t j = i + 1; j < nodes_.size(); ++j) {
            const UiNode& m = nodes_[j];
            if (!Interactive(*m.object) && CatchesPointer(*m.object) && !Within(m.object, n.object))
                KeepOff(e, r, m.rect, 1.0f);
        }
        grown.push_back({e.left, e.bottom, e.right - e.left, e.top - e.bottom});
    }
    for (size_t k = 0; k < controls.size(); ++k)
        nodes_[controls[k]].touch = grown[k];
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

    UiNode node{&o, r, r, drawn, a * (dim ? 0.5f : 1.0f), depth, dim, flash};
    if (clip) {
        // Scrolled out of view: neither drawn nor touched, and nor is anything on it.
        node.rect = node.touch = Intersect(r, *clip);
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
        if (CatchesPointer(*it->object) && it->touch.Contains(x, y))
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

bool UiLayout::Refuses(const GameObject& o, float x, float y) const
{
    const UiNode* node = Find(o.handle());
    const auto* button = o.GetComponent<Button>();
    return node && button && !button->interactable && ReachesAt(o, x, y);
}

int UiLayout::Backdrop() const
{
    // Searching from the end finds the last covering panel, which lets the most nodes before it be
    // skipped.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes_[static_cast<size_t>(i)];
        const auto* image = n.object->GetComponent<Image>();
        // A button or a slider on the panel itself would be drawn over it.
        if (!image || !image->sprite.empty() || n.alpha < 0.999f || image->color.a < 0.999f ||
            n.object->GetComponent<Button>() || n.object->GetComponent<Gauge>() || n.object->GetComponent<Slider>() ||
            n.object->GetComponent<Toggle>())
            continue;
        // The animated rectangle is used, so a panel still popping in does not count while it is
        // drawn too small. Half a unit of slack at each edge absorbs rounding.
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
