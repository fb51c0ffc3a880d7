#pragma once
#include "engine/Math.h"
#include "store/Keys.h"
#include "vocab/Tags.h"

#include <array>
#include <cstddef>

/// The six item kinds, in the order the shop, the item panel and the owned-items screen list them.
enum class ItemKind
{
    Long,
    SpeedUP,
    SpeedDW,
    Bullet,
    AddBall,
    HP,
};
inline constexpr size_t kItemKindCount = 6;

/// Everything that sets one item kind apart. The classes of each family (buy
/// buttons, use buttons, pickups, item blocks) read their row; the scenes and
/// the pictures are built from it.
struct ItemKindInfo
{
    ItemKind kind;

    const char* stockKey;    ///< the items owned
    const char* levelKey;    ///< its boost level (1 to 10), or null: the kind has no boost
    const char* signalKey;   ///< raised by its use button; its consumer picks it up on its next frame
    const char* runningFlag; ///< 1 while its period runs; its use button stays off meanwhile
    const char* pickupKey;   ///< written when its pickup is caught
    bool pickupAddsLife;     ///< a catch adds one to `pickupKey` and plays no sound, instead of raising it
    float pickupSpeed;       ///< the pickup's falling velocity along y

    const char* blockTag;   ///< its item block releases the pickup only while bearing this tag
    const char* pickupName; ///< the pickup template
    char layoutLetter;      ///< its cell in a stage layout; the lowercase letter makes a one-hit block

    const char* pickupModel;  ///< the falling coin; its picture is also the kind's sprite on the menu
    const char* blockPicture; ///< the item block's picture
    const char* mark;         ///< on the badge of both pictures; empty: a heart
    Color badge;              ///< the badge's colour in both pictures
    Color tint;               ///< the pickup's own colour, which tints its picture

    const char* shopRow;    ///< the shop row; the extra-ball and life rows are switched by this name
    const char* buyButton;  ///< the row's buy button
    const char* shopLabels; ///< prefix of the row's price and level labels: longCoinText, longLevelText
    bool spacedLevelLabel;  ///< "LEVEL 3" rather than "LEVEL3" when the shop opens
    const char* ownedLabel; ///< its quantity on the owned-items screen
    const char* useButton;  ///< its use button on the item panel
    const char* useLabel;   ///< its quantity on the item panel

    const char* nameText;  ///< text id of its name on the menu
    const char* whatText;  ///< text id of what it does, on the shop row
    const char* panelText; ///< text id of its name on the item panel
};

namespace ItemKinds {
// clang-format off
inline constexpr std::array<ItemKindInfo, kItemKindCount> All{{
    {ItemKind::Long,
     Keys::Long_Qua, Keys::LongLevel, Keys::PlayerLong, Keys::Long_Time, Keys::PlayerLong, false, -4,
     Tags::Item_Long, "Item_Long", 'L',
     "pickup_long", "item_long", "L", {0.75f, 0.50f, 1.0f, 1}, {0.3f, 0.9f, 0.5f, 1},
     "LongRow", "LongBuyBtn", "long", false, "longQua", "Long_Btn", "Long_Q",
     "menu.item.long", "menu.what.long", "play.item.long"},
    {ItemKind::SpeedUP,
     Keys::SpUP_Qua, Keys::UpLevel, Keys::Ball_Speed_UP, Keys::BallSPUP, Keys::Ball_Speed_UP, false, -4,
     Tags::Item_SpeedUP, "Item_BallUP", 'U',
     "pickup_speedup", "item_speedup", "+", {1.0f, 0.45f, 0.25f, 1}, {1, 0.45f, 0.3f, 1},
     "SpeedUpRow", "SPUPBuyBtn", "up", true, "spUPQua", "SPUP_Btn", "SpUP_Q",
     "menu.item.speedup", "menu.what.speedup", "play.item.speedup"},
    {ItemKind::SpeedDW,
     Keys::SpDW_Qua, Keys::DwLevel, Keys::Ball_Speed_Down, Keys::BallSPDW, Keys::Ball_Speed_Down, false, -4,
     Tags::Item_SpeedDW, "Item_BallDW", 'D',
     "pickup_speeddown", "item_speeddown", "-", {0.45f, 0.85f, 0.55f, 1}, {0.35f, 0.6f, 1, 1},
     "SpeedDownRow", "SPDWBuyBtn", "dw", true, "spDWQua", "SPDW_Btn", "SpDW_Q",
     "menu.item.speeddown", "menu.what.speeddown", "play.item.speeddown"},
    {ItemKind::Bullet,
     Keys::Bullet_Qua, Keys::BuLevel, Keys::Bullet_Activ, Keys::Bullet, Keys::Bullet_Activ, false, -5,
     Tags::Item_Bullet, "Item_Bullet", 'S',
     "pickup_shots", "item_shots", "S", {1.0f, 0.85f, 0.25f, 1}, {1, 0.85f, 0.25f, 1},
     "ShotsRow", "BulletBuyBtn", "bu", true, "bulletQua", "Bullet_Btn", "Bullet_Q",
     "menu.item.shots", "menu.what.shots", "play.item.shots"},
    {ItemKind::AddBall,
     Keys::AddBall_Qua, nullptr, Keys::Ball_Activ, Keys::AddBall, Keys::Ball_Activ, false, -5,
     Tags::Item_Ball, "Item_Ball", 'B',
     "pickup_ball", "item_ball", "B", {0.30f, 0.75f, 1.0f, 1}, {0.95f, 0.95f, 1, 1},
     "AddBall", "AddBallBuyBtn", "addBall", false, "addBallQua", "AddBall_Btn", "AddBall_Q",
     "menu.item.ball", "menu.what.ball", "play.item.extraball"},
    // The life has no period: its flag is the refill signal itself, cleared on the next frame.
    {ItemKind::HP,
     Keys::HP_Qua, nullptr, Keys::HP, Keys::HP, Keys::PlayerLife, true, -4,
     Tags::Item_Life, "Item_Life", 'H',
     "pickup_life", "item_life", "", {1.0f, 0.35f, 0.55f, 1}, {1, 0.4f, 0.65f, 1},
     "HP", "HPBuyBtn", "hp", false, "hpQua", "HPBtn", "HP_Q",
     "menu.item.life", "menu.what.life", "play.item.life"},
}};
// clang-format on

constexpr const ItemKindInfo& Of(ItemKind kind)
{
    return All[static_cast<size_t>(kind)];
}

constexpr bool RowsInKindOrder()
{
    for (size_t i = 0; i < All.size(); ++i)
        if (static_cast<size_t>(All[i].kind) != i)
            return false;
    return true;
}
static_assert(RowsInKindOrder(), "Of(kind) indexes the table by kind");

/// The kinds with a boost level come first in the table.
inline constexpr size_t kBoostable = 4;
constexpr bool BoostableFirst()
{
    for (size_t i = 0; i < All.size(); ++i)
        if ((All[i].levelKey != nullptr) != (i < kBoostable))
            return false;
    return true;
}
static_assert(BoostableFirst(), "the shop's boost rows are the table's first rows");
} // namespace ItemKinds
