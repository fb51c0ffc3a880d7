#include "menu/ItemScene.h"

#include "engine/Engine.h"
#include "engine/Format.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/TextLanguage.h"

void ItemScene::Start()
{
    coin = SaveStore::ReadInt(Keys::Coin, 0);
    if (coinText)
        coinText->SetText(FormatN0(coin));
    LocalizeItem();
}

void ItemScene::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    clearStage = SaveStore::ReadInt(Keys::IsGameClear, 0);
    if (clearStage == 1) {
        SwitchMenu(menu, MenuSwitch::T1);
        LocalizeMenu();
    } else if (clearStage == 0 && !count) {
        SwitchMenu(menu, MenuSwitch::TM);
        LocalizeMenu();
        count = true;
    } else if (clearStage == 0) {
        SwitchMenu(menu, MenuSwitch::TL);
        LocalizeItem();
        count = false;
    }
}

void ItemScene::LocalizeMenu()
{
    Localize(true);
}

void ItemScene::LocalizeItem()
{
    Localize(false);
}

void ItemScene::Localize(bool menuText)
{
    const auto column = ChooseTextColumn(engine().device());
    if (!column || !button_Text)
        return;
    const NineTexts menuTexts{text_JpM, text_EnM, text_RuM, text_CnM,   text_KoM,
                              text_SpM, text_ArM, text_PoM, text_OtherM};
    const NineTexts itemTexts{text_JpI, text_EnI, text_RuI, text_CnI,   text_KoI,
                              text_SpI, text_ArI, text_PoI, text_OtherI};
    button_Text->SetText(TextFor(menuText ? menuTexts : itemTexts, *column));
}
