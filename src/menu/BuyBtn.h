#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "store/Keys.h"

#include <optional>
#include <string>

/// The coins a boost level costs to raise by one: 200 at level 1, doubled at
/// each level; none at level 10 (the top) or outside 1 to 10.
std::optional<int> BoostLevelPrice(int level);

/// What sets one buy button of the shop screen apart.
struct BuyRow
{
    const char* stockKey;
    const char* levelKey;  ///< the boost level the row also sells, or null for an item-only row
    bool spacedLevelLabel; ///< "LEVEL 3" rather than "LEVEL3" when the screen opens
};

namespace BuyRows {
inline constexpr BuyRow Long{Keys::Long_Qua, Keys::LongLevel, false};
inline constexpr BuyRow SPUP{Keys::SpUP_Qua, Keys::UpLevel, true};
inline constexpr BuyRow SPDW{Keys::SpDW_Qua, Keys::DwLevel, true};
inline constexpr BuyRow Bullet{Keys::Bullet_Qua, Keys::BuLevel, true};
inline constexpr BuyRow AddBall{Keys::AddBall_Qua, nullptr, false};
inline constexpr BuyRow HP{Keys::HP_Qua, nullptr, false};
} // namespace BuyRows

/// The level label the shop screen shows when it opens: "LEVEL3" or "LEVEL 3".
std::string OpeningLevelLabel(const BuyRow& row, int level);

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
    const BuyRow& row() const { return *row_; }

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
    explicit BuyBtn(const BuyRow& row) : row_(&row) {}

private:
    void BuyItem();
    void BuyLevel();
    const BuyRow* row_;
};

class LongBuyBtn final : public BuyBtn
{
public:
    LongBuyBtn() : BuyBtn(BuyRows::Long) {}
};
class SPUPBuyBtn final : public BuyBtn
{
public:
    SPUPBuyBtn() : BuyBtn(BuyRows::SPUP) {}
};
class SPDWBuyBtn final : public BuyBtn
{
public:
    SPDWBuyBtn() : BuyBtn(BuyRows::SPDW) {}
};
class BulletBuyBtn final : public BuyBtn
{
public:
    BulletBuyBtn() : BuyBtn(BuyRows::Bullet) {}
};
class AddBallBuyBtn final : public BuyBtn
{
public:
    AddBallBuyBtn() : BuyBtn(BuyRows::AddBall) {}
};
class HPBuyBtn final : public BuyBtn
{
public:
    HPBuyBtn() : BuyBtn(BuyRows::HP) {}
};
