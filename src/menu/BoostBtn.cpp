#include "menu/BoostBtn.h"

#include "menu/BuyBtn.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <string>

void BoostBtn::Start()
{
    for (ShopRowLabels& r : rows)
        if (r.coinText)
            r.coinText->SetText("");
}

void BoostBtn::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    SaveStore::WriteInt(Keys::Buy, 0);
    SaveStore::WriteInt(Keys::Boost, 1);
    SwitchMenu(menu, MenuSwitch::Boost);
    if (boostReset == 1)
        for (size_t i = 0; i < ItemKinds::kBoostable; ++i)
            SaveStore::WriteInt(ItemKinds::All[i].levelKey, 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ItemKindInfo& kind = ItemKinds::All[i];
        levels[i] = SaveStore::ReadInt(kind.levelKey, 1);
        if (rows[i].levelText)
            rows[i].levelText->SetText(OpeningLevelLabel(kind, levels[i]));
    }
    for (ShopRowLabels& r : rows)
        if (r.btnText)
            r.btnText->SetText("LEVEL UP");
    LongCoin();
    UpCoin();
    DwCoin();
    BuCoin();
}

void BoostBtn::LongCoin()
{
    RowCoin(0);
}
void BoostBtn::UpCoin()
{
    RowCoin(1);
}
void BoostBtn::DwCoin()
{
    RowCoin(2);
}
void BoostBtn::BuCoin()
{
    RowCoin(3);
}

void BoostBtn::RowCoin(size_t row)
{
    ShopRowLabels& r = rows[row];
    const int lvl = levels[row];
    if (auto price = BoostLevelPrice(lvl)) {
        if (r.coinText)
            r.coinText->SetText(std::to_string(*price));
    } else if (lvl == 10) {
        if (r.coinText)
            r.coinText->SetText("");
        if (r.btn)
            r.btn->interactable = false;
    }
}
