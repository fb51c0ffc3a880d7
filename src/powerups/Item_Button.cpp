#include "powerups/Item_Button.h"

#include "engine/Engine.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <string>

namespace {
int ReadStock(const char* key, Text* label)
{
    int stock = SaveStore::ReadInt(key, 0);
    if (label)
        label->SetText(std::to_string(stock));
    return stock;
}

void Enable(const char* flagKey, int& flag, int stock, Button* button)
{
    flag = SaveStore::ReadInt(flagKey, 0);
    if (button)
        button->interactable = flag != 1 && stock > 0;
}
} // namespace

void Item_Button::Update()
{
    // The end panel owns the screen: the item panel closes, the clock runs
    // for the tally, and the button goes until the next stage.
    if (SaveStore::ReadInt(Keys::IsGameOver, 0) == 1 || SaveStore::ReadInt(Keys::IsGameClear, 0) == 1) {
        if (click) {
            engine().clock().timeScale = 1;
            Item_Panel.SetActive(false);
            click = false;
        }
        gameObject().SetActive(false);
        return;
    }
    if (ItemButton)
        ItemButton->interactable = SaveStore::ReadInt(Keys::Retry, 0) != 1;
}

void Item_Button::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    if (click) {
        engine().clock().timeScale = 1;
        Item_Panel.SetActive(false);
        click = false;
        return;
    }
    engine().clock().timeScale = 0;
    ItemQua();
    LongTime();
    SpeedUP();
    SpeedDW();
    Bullet();
    AddBall();
    HP();
    Item_Panel.SetActive(true);
    click = true;
}

void Item_Button::ItemQua()
{
    long_Qua = ReadStock(Keys::Long_Qua, Long_Q);
    spup_Qua = ReadStock(Keys::SpUP_Qua, SpUP_Q);
    spdw_Qua = ReadStock(Keys::SpDW_Qua, SpDW_Q);
    bullet_Qua = ReadStock(Keys::Bullet_Qua, Bullet_Q);
    addBall_Qua = ReadStock(Keys::AddBall_Qua, AddBall_Q);
    hp_Qua = ReadStock(Keys::HP_Qua, HP_Q);
}

void Item_Button::LongTime()
{
    Enable(Keys::Long_Time, long_Time, long_Qua, LongBtn);
}
void Item_Button::SpeedUP()
{
    Enable(Keys::BallSPUP, ball_SpeedUP, spup_Qua, SpeedUPBtn);
}
void Item_Button::SpeedDW()
{
    Enable(Keys::BallSPDW, ball_SpeedDW, spdw_Qua, SpeedDWBtn);
}
void Item_Button::Bullet()
{
    Enable(Keys::Bullet, bullet, bullet_Qua, BulletBtn);
}
void Item_Button::AddBall()
{
    Enable(Keys::AddBall, addBall, addBall_Qua, AddBallBtn);
}
// The life has no period: its flag is the refill signal itself, cleared on the next frame.
void Item_Button::HP()
{
    Enable(Keys::HP, hp, hp_Qua, HPBtn);
}
