#include "powerups/UseButton.h"

#include "services/SeManager.h"
#include "store/SaveStore.h"

#include <string>

void UseButton::OnClick()
{
    Parts p = Fields();
    int stock = SaveStore::ReadInt(kind_->stockKey, 0);
    // The panel enables the button only with stock left; a press that slips
    // past it must not drive the stock below zero.
    if (stock <= 0)
        return;
    SeManager::Instance()->SettingPlaySE_OK();
    p.stock = stock - 1;
    SaveStore::WriteInt(kind_->stockKey, p.stock);
    SaveStore::WriteInt(kind_->signalKey, 1);
    if (p.button)
        p.button->interactable = false;
    if (p.label)
        p.label->SetText(std::to_string(p.stock));
}

void UseButton::Bind(Button* button, Text* label)
{
    Parts p = Fields();
    p.button = button;
    p.label = label;
}
