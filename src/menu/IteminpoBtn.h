#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "menu/MenuSwitching.h"
#include "vocab/ItemKinds.h"

/// Shows the owned-items panel with the six stocks.
class IteminpoBtn final : public Behaviour
{
public:
    void OnClick();

    MenuObjects menu;
    Text *longQua = nullptr, *spUPQua = nullptr, *spDWQua = nullptr, *bulletQua = nullptr, *addBallQua = nullptr,
         *hpQua = nullptr;
    int longQ = 0, spUPQ = 0, spDWQ = 0, bulletQ = 0, addBallQ = 0, hpQ = 0;

    /// The fields of one kind: its label and its stock as read.
    struct KindFields
    {
        Text*& label;
        int& quantity;
    };
    KindFields Fields(ItemKind kind);
};
