#pragma once
#include "engine/Behaviour.h"
#include "menu/BuyItemBtn.h"

/// Opens the shop screen in boost mode.
class BoostBtn final : public Behaviour
{
public:
    void Start() override;
    void OnClick();
    void LongCoin();
    void UpCoin();
    void DwCoin();
    void BuCoin();

    MenuObjects menu;
    ShopRows rows;
    /// 1 puts all four levels back to 1 at every opening (scene content; 0 in normal use).
    int boostReset = 0;
    std::array<int, ItemKinds::kBoostable> levels{}; ///< long, up, down, shots as read

private:
    void RowCoin(size_t row);
};
