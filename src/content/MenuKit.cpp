#include "content/MenuKit.h"

#include "content/SceneKit.h"

#include <algorithm>

namespace menukit {

Text& Tr(Text& label, std::string_view id)
{
    return kit::Localize(label, id);
}

Button& Tr(Button& button, std::string_view id)
{
    if (Text* caption = button.gameObject().GetComponentInChildren<Text>())
        Tr(*caption, id);
    return button;
}

GameObject& Screen(Engine& e, const std::string& name, GameObject& canvas, std::string_view titleId)
{
    RectTransform rect;
    rect.anchorMin = {0.03f, kListBottom};
    rect.anchorMax = {0.97f, kListTop};
    auto& screen = kit::Panel(e, name, canvas, rect, kScreen).gameObject();
    Text& title = kit::Label(e, name + " Title", screen, RectTransform::Across(0.955f, {900, 110}, 30), "", 72);
    if (!titleId.empty())
        Tr(title, titleId);
    return screen;
}

RectTransform FromTop(float x, float y, float width, float height)
{
    RectTransform r;
    r.anchorMin = r.anchorMax = {0, 1};
    r.offsetMin = {x, -y - height};
    r.offsetMax = {x + width, -y};
    return r;
}

void Icon(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect, const char* sprite)
{
    kit::Panel(e, name, parent, rect, {1, 1, 1, 1}).sprite = sprite;
}

RectTransform FromSide(float side, float from, float to, float height)
{
    RectTransform r;
    r.anchorMin = r.anchorMax = {side, 0.5f};
    const float sign = side == 0 ? 1 : -1;
    r.offsetMin = {std::min(sign * from, sign * to), -height / 2};
    r.offsetMax = {std::max(sign * from, sign * to), height / 2};
    return r;
}

RectTransform Slot(int index, int count, float top, float bottom, float height, float gap)
{
    RectTransform r;
    // A slot's edges as fractions of the list, the list as the parent less its margins.
    const float n = static_cast<float>(count), i = static_cast<float>(index);
    r.anchorMin = {0, 1 - (i + 1) / n};
    r.anchorMax = {1, 1 - i / n};
    // anchor * (H - top - bottom) + bottom, written as anchor * H + offset.
    r.offsetMin = {0, bottom - r.anchorMin.y * (top + bottom) + gap / 2};
    r.offsetMax = {0, bottom - r.anchorMax.y * (top + bottom) - gap / 2};
    r.maxSize.y = height;
    return r;
}

} // namespace menukit
