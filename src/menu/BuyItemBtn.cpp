#include "menu/BuyItemBtn.h"

#include "menu/BuyBtn.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <string>

void BuyItemBtn::Start()
{
    for (ShopRowLabels& r : rows)
        if (r.coinText)
            r.coinText->SetText("");
}

void BuyItemBtn::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    SaveStore::WriteInt(Keys::Buy, 1);
    SaveStore::WriteInt(Keys::Boost, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const BuyBtn* buyer = rows[i].btn ? rows[i].btn->gameObject().GetComponent<BuyBtn>() : nullptr;
        if (!buyer)
            continue;
        levels[i] = SaveStore::ReadInt(buyer->row().levelKey, 1);
        if (rows[i].levelText)
            rows[i].levelText->SetText(OpeningLevelLabel(buyer->row(), levels[i]));
    }
    SwitchMenu(menu, MenuSwitch::Shop);
    for (ShopRowLabels& r : rows) {
        if (r.btnText)
            r.btnText->SetText("BUY");
        // The label shows what a press charges: the button's own price.
        const BuyBtn* buyer = r.btn ? r.btn->gameObject().GetComponent<BuyBtn>() : nullptr;
        if (r.coinText && buyer)
            r.coinText->SetText(std::to_string(buyer->price));
    }
}
