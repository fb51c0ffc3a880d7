#include "menu/IteminpoBtn.h"

#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <string>

void IteminpoBtn::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    SwitchMenu(menu, MenuSwitch::Own);
    struct Stock
    {
        const char* key;
        int& quantity;
        Text* label;
    };
    const Stock stocks[] = {
        {Keys::Long_Qua, longQ, longQua},          {Keys::SpUP_Qua, spUPQ, spUPQua},
        {Keys::SpDW_Qua, spDWQ, spDWQua},          {Keys::Bullet_Qua, bulletQ, bulletQua},
        {Keys::AddBall_Qua, addBallQ, addBallQua}, {Keys::HP_Qua, hpQ, hpQua},
    };
    for (const Stock& s : stocks) {
        s.quantity = SaveStore::ReadInt(s.key, 0);
        if (s.label)
            s.label->SetText(std::to_string(s.quantity));
    }
}
