#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "vocab/ItemKinds.h"

#include <optional>
#include <string>

/// The coins a boost level costs to raise by one: 200 at level 1, doubled at
/// each level; none at level 10 (the top) or outside 1 to 10.
std::optional<int> BoostLevelPrice(int level);

/// The level label the shop screen shows when it opens: "LEVEL3" or "LEVEL 3".
std::string OpeningLevelLabel(const ItemKindInfo& row, int level);

/// One buy button of the shop screen. Item-only rows always buy one item; the
/// four boostable rows buy an item while "Buy" is 1 and a boost level while
/// "Boost" is 1. The button enables itself every frame; a press checks the
/// coins again, so two presses in one frame never take the coins below zero.
class BuyBtn : public Behaviour
{
public:
    void Update() override;
    void OnClick();
    /// Sets `boostPrice` from `level`; a level without a price leaves it as it was.
    void BoostCoin();

    bool dualMode() const { return row_->levelKey != nullptr; }
    const ItemKindInfo& row() const { return *row_; }

    Button* buyButton = nullptr;
    Text* coin_Text = nullptr; ///< the menu's coin label
    int price = 0;             ///< coins per item (scene content)
    int coin = 0;
    int quantity = 0; ///< the stock as last read
    // Boost mode, dual-mode rows only:
    Text* levelText = nullptr;
    Text* priceText = nullptr;
    int boostPrice = 0, buy = 0, boost = 0, level = 0;

protected:
    explicit BuyBtn(ItemKind kind) : row_(&ItemKinds::Of(kind)) {}

private:
    void BuyItem();
    void BuyLevel();
    const ItemKindInfo* row_;
};

class LongBuyBtn final : public BuyBtn
{
public:
    LongBuyBtn() : BuyBtn(ItemKind::Long) {}
};
class SPUPBuyBtn final : public BuyBtn
{
public:
    SPUPBuyBtn() : BuyBtn(ItemKind::SpeedUP) {}
};
class SPDWBuyBtn final : public BuyBtn
{
public:
    SPDWBuyBtn() : BuyBtn(ItemKind::SpeedDW) {}
};
class BulletBuyBtn final : public BuyBtn
{
public:
    BulletBuyBtn() : BuyBtn(ItemKind::Bullet) {}
};
class AddBallBuyBtn final : public BuyBtn
{
public:
    AddBallBuyBtn() : BuyBtn(ItemKind::AddBall) {}
};
class HPBuyBtn final : public BuyBtn
{
public:
    HPBuyBtn() : BuyBtn(ItemKind::HP) {}
};
