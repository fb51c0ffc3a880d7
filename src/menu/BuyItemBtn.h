#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "menu/MenuSwitching.h"
#include "vocab/ItemKinds.h"

#include <array>

/// The labels of one boostable row of the shop screen, as the two shop buttons write them.
struct ShopRowLabels
{
    Button* btn = nullptr;     ///< the row's buy button (carries its BuyBtn)
    Text* coinText = nullptr;  ///< price label
    Text* levelText = nullptr; ///< level label
    Text* btnText = nullptr;   ///< the buy button's caption
};

/// The four boostable rows in the order long paddle, speed up, speed down, shots.
using ShopRows = std::array<ShopRowLabels, ItemKinds::kBoostable>;

/// Opens the shop screen in item mode.
class BuyItemBtn final : public Behaviour
{
public:
    void Start() override;
    void OnClick();

    MenuObjects menu;
    ShopRows rows;
    std::array<int, ItemKinds::kBoostable> levels{}; ///< long, up, down, shots as read
};
