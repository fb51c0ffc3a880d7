#pragma once
#include "engine/Behaviour.h"

class Button;

/// Opens the item shop when the menu was asked for it ("OpenShop" 1, the
/// item panel's way to the shop), through the menu's own buttons: the
/// toggle, then, once the menu's buttons are up, the item-shop button.
class ShopOnArrival final : public Behaviour
{
public:
    void Update() override;

    Button* toggle = nullptr;
    Button* shop = nullptr;

private:
    static constexpr int kDone = 3;
    int step_ = 0; ///< 0 not yet looked, then frames since the menu came up, kDone once pressed or not asked
};
