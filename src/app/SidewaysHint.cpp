#include "app/SidewaysHint.h"

#include "app/UiRenderer.h"
#include "engine/Ui.h"
#include "engine/UiLayout.h"

std::optional<Rect> SidewaysHintBox(const CanvasViewport& view)
{
    if (view.drawableWidth <= view.drawableHeight || view.height <= 0)
        return std::nullopt;
    // Any screen wider than tall leaves bars at least 0.22 of its height wide: room for a line.
    const float bar = static_cast<float>(view.x) / view.Scale();
    const float margin = bar * 0.08f, height = 700;
    return Rect{-bar + margin, (UiLayout::kCanvasHeight - height) / 2, bar - 2 * margin, height};
}

void DrawSidewaysHint(UiRenderer& ui, const CanvasViewport& view, const std::string& text)
{
    const std::optional<Rect> box = SidewaysHintBox(view);
    if (!box)
        return;
    // A phone standing upright over the words.
    const float cx = box->x + box->width / 2, phoneW = 150, phoneH = 260;
    const Rect phone{cx - phoneW / 2, box->y + box->height - phoneH, phoneW, phoneH};
    const Color body{0.16f, 0.2f, 0.38f, 1}, edge{0.75f, 0.82f, 1, 1};
    ui.Panel(phone, 26, body, body, 8, edge);
    ui.Panel({cx - 30, phone.y + 18, 60, 12}, 6, edge, edge);
    ui.Label({box->x, box->y, box->width, box->height - phoneH - 40}, text, 84, {0.9f, 0.93f, 1, 1}, TextAlign::Center);
}
