#include "menu/PlayGameBtn.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void PlayGameBtn::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    level = SaveStore::ReadInt(Keys::StageLevel, 0) + 1;
    SaveStore::WriteInt(Keys::StageLevel, level);
    engine().LoadScene(SceneNames::Play);
    SaveStore::WriteInt(Keys::IsGameClear, 0);
}
