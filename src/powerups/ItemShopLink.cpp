#include "powerups/ItemShopLink.h"

#include "engine/Engine.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/ItemKinds.h"
#include "vocab/Tags.h"

void ItemShopLink::Start()
{
    if (!closeRect)
        return;
    closeAlone_ = {closeRect->anchorMin.x, closeRect->anchorMax.x, closeRect->offsetMin.x, closeRect->offsetMax.x};
    closeBeside_ = closeAlone_;
    // CLOSE takes the shop button's place mirrored across the panel, whichever side that is.
    if (GameObject* shop = shopBtn.get())
        if (const auto* r = shop->GetComponent<RectTransform>())
            closeBeside_ = {1 - r->anchorMax.x, 1 - r->anchorMin.x, -r->offsetMax.x, -r->offsetMin.x};
}

void ItemShopLink::Update()
{
    GameObject* panel = Item_Panel.get();
    if (!panel || !panel->activeSelf())
        return;
    const bool empty = NothingOwned();
    shopBtn.SetActive(empty);
    note.SetActive(empty);
    if (closeRect) {
        const Across& at = empty ? closeBeside_ : closeAlone_;
        closeRect->anchorMin.x = at.anchorMin;
        closeRect->anchorMax.x = at.anchorMax;
        closeRect->offsetMin.x = at.offsetMin;
        closeRect->offsetMax.x = at.offsetMax;
    }
}

bool ItemShopLink::NothingOwned()
{
    for (const ItemKindInfo& item : ItemKinds::All)
        if (SaveStore::ReadInt(item.stockKey, 0) > 0)
            return false;
    return true;
}

void ItemShopLink::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    // The run ends here, as from the pause's title button; the menu opens on the shop.
    for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::ClearStageNon, Keys::Meteo})
        SaveStore::WriteInt(key, 0);
    SaveStore::WriteInt(Keys::OpenShop, 1);
    engine().LoadScene(SceneNames::Menu);
}
