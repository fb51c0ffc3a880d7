#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "store/Keys.h"

/// What sets one use button of the item panel apart.
struct UseButtonKind
{
    const char* stockKey;
    const char* signalKey; ///< raised on use; its consumer picks it up on its next frame
};

namespace UseButtonKinds {
inline constexpr UseButtonKind Long{Keys::Long_Qua, Keys::PlayerLong};
inline constexpr UseButtonKind SpeedUP{Keys::SpUP_Qua, Keys::Ball_Speed_UP};
inline constexpr UseButtonKind SpeedDW{Keys::SpDW_Qua, Keys::Ball_Speed_Down};
inline constexpr UseButtonKind Bullet{Keys::Bullet_Qua, Keys::Bullet_Activ};
inline constexpr UseButtonKind AddBall{Keys::AddBall_Qua, Keys::Ball_Activ};
inline constexpr UseButtonKind HP{Keys::HP_Qua, Keys::HP};
} // namespace UseButtonKinds

/// A use button of the item panel: spends one item of its kind and raises
/// the kind's signal. It stays disabled until the panel works out the
/// availability again at its next opening.
class UseButton : public Behaviour
{
public:
    void OnClick();

protected:
    struct Parts
    {
        Button*& button;
        Text*& label;
        int& stock;
    };
    explicit UseButton(const UseButtonKind& kind) : kind_(&kind) {}
    /// The kind's own button, label and stock fields.
    virtual Parts Fields() = 0;

private:
    const UseButtonKind* kind_;
};

class Long_Btn final : public UseButton
{
public:
    Long_Btn() : UseButton(UseButtonKinds::Long) {}
    Button* longBtn = nullptr;
    Text* longQ = nullptr;
    int long_Qua = 0;

private:
    Parts Fields() override { return {longBtn, longQ, long_Qua}; }
};

class SPUP_Btn final : public UseButton
{
public:
    SPUP_Btn() : UseButton(UseButtonKinds::SpeedUP) {}
    Button* SpeedUP_Btn = nullptr;
    Text* spUPQ = nullptr;
    int spUP_Qua = 0;

private:
    Parts Fields() override { return {SpeedUP_Btn, spUPQ, spUP_Qua}; }
};

class SPDW_Btn final : public UseButton
{
public:
    SPDW_Btn() : UseButton(UseButtonKinds::SpeedDW) {}
    Button* SpeedDW_Btn = nullptr;
    Text* spDWQ = nullptr;
    int spDW_Qua = 0;

private:
    Parts Fields() override { return {SpeedDW_Btn, spDWQ, spDW_Qua}; }
};

class Bullet_Btn final : public UseButton
{
public:
    Bullet_Btn() : UseButton(UseButtonKinds::Bullet) {}
    Button* Bullet_btn = nullptr;
    Text* bulletQ = nullptr;
    int bullet_Qua = 0;

private:
    Parts Fields() override { return {Bullet_btn, bulletQ, bullet_Qua}; }
};

class AddBall_Btn final : public UseButton
{
public:
    AddBall_Btn() : UseButton(UseButtonKinds::AddBall) {}
    Button* AddBallBtn = nullptr;
    Text* addBallQ = nullptr;
    int addBall_Qua = 0;

private:
    Parts Fields() override { return {AddBallBtn, addBallQ, addBall_Qua}; }
};

class HPBtn final : public UseButton
{
public:
    HPBtn() : UseButton(UseButtonKinds::HP) {}
    Button* hpBtn = nullptr;
    Text* hpQ = nullptr;
    int hp_Qua = 0;

private:
    Parts Fields() override { return {hpBtn, hpQ, hp_Qua}; }
};
