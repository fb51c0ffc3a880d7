#include "menu/IteminpoBtn.h"

#include "services/SeManager.h"
#include "store/SaveStore.h"

#include <string>

void IteminpoBtn::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    SwitchMenu(menu, MenuSwitch::Own);
    for (const ItemKindInfo& item : ItemKinds::All) {
        KindFields f = Fields(item.kind);
        f.quantity = SaveStore::ReadInt(item.stockKey, 0);
        if (f.label)
            f.label->SetText(std::to_string(f.quantity));
    }
}

IteminpoBtn::KindFields IteminpoBtn::Fields(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Long:
        return {longQua, longQ};
    case ItemKind::SpeedUP:
        return {spUPQua, spUPQ};
    case ItemKind::SpeedDW:
        return {spDWQua, spDWQ};
    case ItemKind::Bullet:
        return {bulletQua, bulletQ};
    case ItemKind::AddBall:
        return {addBallQua, addBallQ};
    case ItemKind::HP:
        break;
    }
    return {hpQua, hpQ};
}
