#include "sim/lib/UiDump.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "engine/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr float kW = UiLayout::kCanvasWidth, kH = UiLayout::kCanvasHeight;

/// A canvas length to a tenth of a unit, without trailing zeros.
std::string Units(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", std::round(static_cast<double>(v) * 10) / 10 + 0.0);
    return buf;
}

std::string List(std::initializer_list<float> values)
{
    std::string out = "[";
    for (float v : values)
        out += (out.size() > 1 ? "," : "") + Units(v);
    return out + "]";
}

/// A layout rectangle (from the bottom-left) as [x,y,w,h] from the canvas's top-left, y downwards.
std::string TopDown(const Rect& r)
{
    return List({r.x, kH - (r.y + r.height), r.width, r.height});
}

Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// The device's cut-outs as canvas units: "insets" L,T,R,B and the "safe" rectangle left inside them.
std::string SafeArea(const Engine& engine)
{
    const Device& device = engine.device();
    const auto w = static_cast<float>(device.ScreenWidth()), h = static_cast<float>(device.ScreenHeight());
    Rect safe{0, 0, kW, kH};
    if (w > 0 && h > 0) {
        const Rect a = device.SafeArea();
        safe = {a.x / w * kW, a.y / h * kH, a.width / w * kW, a.height / h * kH};
    }
    return "\"insets\":" + List({safe.x, kH - (safe.y + safe.height), kW - (safe.x + safe.width), safe.y}) +
           ",\"safe\":" + TopDown(safe);
}

} // namespace

std::string DumpUi(const Engine& engine)
{
    UiLayout layout;
    layout.Build(engine);
    std::string out = "{\"canvas\":" + List({kW, kH}) + "," + SafeArea(engine) + ",\"ui\":[";
    bool first = true;
    for (const GameObject* o : engine.objects()) {
        if (o->isTemplate() || o->destroyed() || !o->activeInHierarchy() || !o->GetComponent<RectTransform>())
            continue;
        const Text* text = o->GetComponent<Text>();
        if (!text && o->GetComponent<Button>())
            text = o->GetComponentInChildren<Text>();
        if (!first)
            out += ',';
        first = false;
        out += "{\"name\":" + JsonString(o->name) + ",\"text\":" + JsonString(text ? text->text : "") +
               ",\"pressable\":" + (layout.CanPress(*o) ? "true" : "false");
        // Scrolled out of its view: on no part of the screen.
        if (const UiNode* node = layout.Find(o->handle())) {
            const Rect drawn = node->clipped ? Intersect(node->drawRect, node->clip) : node->drawRect;
            // Where a finger finds it: a control's margin included, cut to a scrolling view.
            out += ",\"rect\":" + TopDown(drawn) + ",\"touch\":" + TopDown(node->touch);
            // A control a finger meets, pressable this moment or not (a BUY the coins do not reach yet).
            if (layout.Reaches(*o))
                out += ",\"control\":true";
            // Partly scrolled out of its view: smaller than it is until scrolled in.
            if (node->clipped && !(Intersect(node->drawRect, node->clip) == node->drawRect))
                out += ",\"cut\":true";
        }
        out += '}';
    }
    return out + "]}";
}
