#include "play/Con_Button.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void Con_Button::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    if (SaveStore::ReadInt(Keys::IsGameClear, 0) == 1) {
        level = SaveStore::ReadInt(Keys::StageLevel, 0) + 1;
        SaveStore::WriteInt(Keys::StageLevel, level);
        engine().LoadScene(SceneNames::Play);
        SaveStore::WriteInt(Keys::IsGameClear, 0);
        return;
    }
    SaveStore::WriteInt(Keys::PlayerLife, 2);
    life = SaveStore::ReadInt(Keys::PlayerLife, 0);
    if (lifeText)
        lifeText->SetText("LIFE: " + std::to_string(life));
    engine().LoadScene(SceneNames::Play);
}
