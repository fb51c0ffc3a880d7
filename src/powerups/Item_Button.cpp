#include "powerups/Item_Button.h"

#include "engine/Engine.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <string>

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

Item_Button::KindFields Item_Button::Fields(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Long:
        return {LongBtn, Long_Q, long_Qua, long_Time};
    case ItemKind::SpeedUP:
        return {SpeedUPBtn, SpUP_Q, spup_Qua, ball_SpeedUP};
    case ItemKind::SpeedDW:
        return {SpeedDWBtn, SpDW_Q, spdw_Qua, ball_SpeedDW};
    case ItemKind::Bullet:
        return {BulletBtn, Bullet_Q, bullet_Qua, bullet};
    case ItemKind::AddBall:
        return {AddBallBtn, AddBall_Q, addBall_Qua, addBall};
    case ItemKind::HP:
        break;
    }
    return {HPBtn, HP_Q, hp_Qua, hp};
}

void Item_Button::ItemQua()
{
    for (const ItemKindInfo& item : ItemKinds::All) {
        KindFields f = Fields(item.kind);
        f.stock = SaveStore::ReadInt(item.stockKey, 0);
        if (f.quantity)
            f.quantity->SetText(std::to_string(f.stock));
    }
}

void Item_Button::Enable(ItemKind kind)
{
    KindFields f = Fields(kind);
    f.running = SaveStore::ReadInt(ItemKinds::Of(kind).runningFlag, 0);
    if (f.button)
        f.button->interactable = f.running != 1 && f.stock > 0;
}

void Item_Button::LongTime()
{
    Enable(ItemKind::Long);
}
void Item_Button::SpeedUP()
{
    Enable(ItemKind::SpeedUP);
}
void Item_Button::SpeedDW()
{
    Enable(ItemKind::SpeedDW);
}
void Item_Button::Bullet()
{
    Enable(ItemKind::Bullet);
}
void Item_Button::AddBall()
{
    Enable(ItemKind::AddBall);
}
void Item_Button::HP()
{
    Enable(ItemKind::HP);
}
