#include "services/SafeAreaCanvas.h"

#include "engine/Engine.h"
#include "engine/Ui.h"

void SafeAreaCanvas::Awake()
{
    _panel = gameObject().GetComponent<RectTransform>();
    UpdateSafeArea();
}

void SafeAreaCanvas::Update()
{
    UpdateSafeArea();
}

void SafeAreaCanvas::UpdateSafeArea()
{
    const Device& device = engine().device();
    const Rect area = device.SafeArea();
    if (area == _lastSafeArea)
        return;
    const auto w = static_cast<float>(device.ScreenWidth());
    const auto h = static_cast<float>(device.ScreenHeight());
    // A window with no size yet (minimised, not shown) would give endless
    // anchors; the area is applied once the screen has one.
    if (w <= 0 || h <= 0)
        return;
    _lastSafeArea = area;
    if (!_panel)
        return;
    _panel->anchorMin = {area.x / w, area.y / h};
    _panel->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}
