#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "vocab/ItemKinds.h"

/// A use button of the item panel: spends one item of its kind and raises
/// the kind's signal. It stays disabled until the panel works out the
/// availability again at its next opening.
class UseButton : public Behaviour
{
public:
    void OnClick();
    /// Sets the kind's own button and label fields.
    void Bind(Button* button, Text* label);

protected:
    struct Parts
    {
        Button*& button;
        Text*& label;
        int& stock;
    };
    explicit UseButton(ItemKind kind) : kind_(&ItemKinds::Of(kind)) {}
    /// The kind's own button, label and stock fields.
    virtual Parts Fields() = 0;

private:
    const ItemKindInfo* kind_;
};

class Long_Btn final : public UseButton
{
public:
    Long_Btn() : UseButton(ItemKind::Long) {}
    Button* longBtn = nullptr;
    Text* longQ = nullptr;
    int long_Qua = 0;

private:
    Parts Fields() override { return {longBtn, longQ, long_Qua}; }
};

class SPUP_Btn final : public UseButton
{
public:
    SPUP_Btn() : UseButton(ItemKind::SpeedUP) {}
    Button* SpeedUP_Btn = nullptr;
    Text* spUPQ = nullptr;
    int spUP_Qua = 0;

private:
    Parts Fields() override { return {SpeedUP_Btn, spUPQ, spUP_Qua}; }
};

class SPDW_Btn final : public UseButton
{
public:
    SPDW_Btn() : UseButton(ItemKind::SpeedDW) {}
    Button* SpeedDW_Btn = nullptr;
    Text* spDWQ = nullptr;
    int spDW_Qua = 0;

private:
    Parts Fields() override { return {SpeedDW_Btn, spDWQ, spDW_Qua}; }
};

class Bullet_Btn final : public UseButton
{
public:
    Bullet_Btn() : UseButton(ItemKind::Bullet) {}
    Button* Bullet_btn = nullptr;
    Text* bulletQ = nullptr;
    int bullet_Qua = 0;

private:
    Parts Fields() override { return {Bullet_btn, bulletQ, bullet_Qua}; }
};

class AddBall_Btn final : public UseButton
{
public:
    AddBall_Btn() : UseButton(ItemKind::AddBall) {}
    Button* AddBallBtn = nullptr;
    Text* addBallQ = nullptr;
    int addBall_Qua = 0;

private:
    Parts Fields() override { return {AddBallBtn, addBallQ, addBall_Qua}; }
};

class HPBtn final : public UseButton
{
public:
    HPBtn() : UseButton(ItemKind::HP) {}
    Button* hpBtn = nullptr;
    Text* hpQ = nullptr;
    int hp_Qua = 0;

private:
    Parts Fields() override { return {hpBtn, hpQ, hp_Qua}; }
};
