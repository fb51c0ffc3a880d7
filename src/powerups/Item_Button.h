#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "vocab/ItemKinds.h"

/// The item button of the Play scene: opens the item panel, which freezes
/// the game clock and offers a use button for each kind usable now, and
/// closes it again. Not pressable while a lost ball is being replaced; gone
/// once the stage has ended.
class Item_Button final : public Behaviour
{
public:
    void Update() override;

    void OnClick();
    /// Reads the six stocks into the quantity labels.
    void ItemQua();
    // Each enables one use button: no period of its kind runs and stock is left.
    void LongTime();
    void SpeedUP();
    void SpeedDW();
    void Bullet();
    void AddBall();
    void HP();

    ObjectRef Item_Panel;
    Button *LongBtn = nullptr, *SpeedUPBtn = nullptr, *SpeedDWBtn = nullptr, *BulletBtn = nullptr,
           *AddBallBtn = nullptr, *HPBtn = nullptr;
    Button* ItemButton = nullptr;
    Text *Long_Q = nullptr, *SpUP_Q = nullptr, *SpDW_Q = nullptr, *Bullet_Q = nullptr, *AddBall_Q = nullptr,
         *HP_Q = nullptr;
    int long_Time = 0, ball_SpeedUP = 0, ball_SpeedDW = 0, bullet = 0, addBall = 0, hp = 0;
    int long_Qua = 0, spup_Qua = 0, spdw_Qua = 0, bullet_Qua = 0, addBall_Qua = 0, hp_Qua = 0;
    bool click = false; ///< the panel is open

    /// The fields of one kind: its use button, its quantity label, its stock and its running flag as read.
    struct KindFields
    {
        Button*& button;
        Text*& quantity;
        int& stock;
        int& running;
    };
    KindFields Fields(ItemKind kind);

private:
    void Enable(ItemKind kind);
};
