#include "app/CutOuts.h"

#include "app/UiRenderer.h"
#include "engine/UiLayout.h"

void DrawCutOuts(UiRenderer& ui, const CanvasViewport& view, const Rect& safe)
{
    if (view.width <= 0 || safe.width <= 0 || safe.height <= 0)
        return;
    const float k = UiLayout::kCanvasWidth / static_cast<float>(view.width);
    const float x0 = safe.x * k, y0 = safe.y * k, x1 = (safe.x + safe.width) * k, y1 = (safe.y + safe.height) * k;
    const float w = UiLayout::kCanvasWidth, h = UiLayout::kCanvasHeight;
    const Color bezel{0, 0, 0, 0.88f};
    for (const Rect& r :
         {Rect{0, 0, w, y0}, Rect{0, y1, w, h - y1}, Rect{0, y0, x0, y1 - y0}, Rect{x1, y0, w - x1, y1 - y0}})
        if (r.width > 0 && r.height > 0)
            ui.Panel(r, 0, bezel, bezel);
}
