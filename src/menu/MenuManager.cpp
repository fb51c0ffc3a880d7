#include "menu/MenuManager.h"

#include "engine/Format.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void MenuManager::Start()
{
    if (test == 1) {
        SaveStore::WriteInt(Keys::Review, 0);
        SaveStore::WriteInt(Keys::ReviewCount, 0);
    }
    clearStage = SaveStore::ReadInt(Keys::IsGameClear, 0);
    review = SaveStore::ReadInt(Keys::Review, 0);
    if (review == 0) {
        reviewCount = SaturatingAdd(SaveStore::ReadInt(Keys::ReviewCount, 0), 1);
        SaveStore::WriteInt(Keys::ReviewCount, reviewCount);
    }
    if (clearStage == 1) {
        SwitchMenu(menu, MenuSwitch::S1);
        if (button_Text)
            button_Text->SetText("MENU");
        return;
    }
    if (review == 0 && reviewCount > 4 && storePage) {
        menu.reviewPanel.SetActive(true);
        menu.panel.SetActive(true);
        SaveStore::WriteInt(Keys::ReviewCount, 0);
    }
    SwitchMenu(menu, MenuSwitch::S0);
}

void MenuManager::Update()
{
    coin = SaveStore::ReadInt(Keys::Coin, 0);
    if (coinText)
        coinText->SetText(FormatN0(coin));
}
