#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "menu/MenuSwitching.h"

#include <string>

/// The toggle between the stage list and the menu, with its translated caption.
class ItemScene final : public Behaviour
{
public:
    void Start() override;
    void OnClick();
    void LocalizeMenu();
    void LocalizeItem();

    MenuObjects menu;
    Text* button_Text = nullptr;
    Text* coinText = nullptr;
    /// In normal mode, true while the menu is shown.
    bool count = false;
    int coin = 0, clearStage = 0;

    /// The caption while the menu is shown ("M") and while the stage list is ("I"), per language (scene content).
    std::string text_JpM, text_JpI, text_EnM, text_EnI, text_RuM, text_RuI, text_CnM, text_CnI, text_KoM, text_KoI,
        text_SpM, text_SpI, text_ArM, text_ArI, text_PoM, text_PoI, text_OtherM, text_OtherI;

private:
    void Localize(bool menuText);
};
