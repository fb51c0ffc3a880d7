#include "menu/ColumnPack.h"

#include "engine/Ui.h"
#include "engine/UiLayout.h"

void ColumnPack::Add(GameObject& entry)
{
    const auto* rect = entry.GetComponent<RectTransform>();
    if (!rect)
        return;
    const float anchor = rect->anchorMin.y * UiLayout::kCanvasHeight;
    entries_.push_back({ObjectRef(entry), anchor + rect->offsetMax.y, anchor + rect->offsetMin.y, rect->offsetMin.y});
}

void ColumnPack::Update()
{
    float bottom = 0; // of the last shown entry, where it now stands
    bool any = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        GameObject* o = entry.object.get();
        if (!o || !o->activeSelf())
            continue;
        // The first shown takes the column's top; the rest keep the gap they had to the entry above.
        const float top = !any ? entries_.front().top : bottom - (entries_[i - 1].bottom - entry.top);
        const float shift = top - entry.top;
        auto* rect = o->GetComponent<RectTransform>();
        const float height = rect->offsetMax.y - rect->offsetMin.y;
        rect->offsetMin.y = entry.offsetBottom + shift;
        rect->offsetMax.y = rect->offsetMin.y + height;
        bottom = entry.bottom + shift;
        any = true;
    }
}
