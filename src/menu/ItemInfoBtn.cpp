#include "menu/ItemInfoBtn.h"

#include "services/SeManager.h"

void ItemInfoBtn::Start()
{
    menu.gameDes.SetActive(false);
    menu.poricyBtn.SetActive(false);
}

void ItemInfoBtn::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    SwitchMenu(menu, MenuSwitch::Info);
}
