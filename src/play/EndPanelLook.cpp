#include "play/EndPanelLook.h"

#include "engine/Engine.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void EndPanelLook::Update()
{
    GameObject* panel = GOPanel.get();
    const bool open = panel && panel->activeSelf();
    if (open && !open_) {
        const bool cleared = SaveStore::ReadInt(Keys::IsGameClear, 0) == 1;
        const bool bossBeaten = cleared && bossLine;
        if (auto* animator = panel->GetComponent<Animator>())
            animator->SetTrigger(bossBeaten ? kEnterAfterBoss : kEnter);
        bossLine.SetActive(bossBeaten);
        if (!cleared) {
            if (auto* image = panel->GetComponent<Image>())
                image->wellBottom = image->wellTop = 0; // no tally to hold
            for (const OverPlace& p : overPlaces)
                if (p.object)
                    if (auto* rect = p.object->GetComponent<RectTransform>()) {
                        rect->anchorMin.y = rect->anchorMax.y = p.anchorY;
                        rect->offsetMin.y = -p.height / 2;
                        rect->offsetMax.y = p.height / 2;
                    }
        }
    }
    open_ = open;
}
