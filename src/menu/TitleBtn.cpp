#include "menu/TitleBtn.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void TitleBtn::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    SaveStore::WriteInt(Keys::IsGameClear, 0);
    SaveStore::WriteInt(Keys::IsGameOver, 0);
    engine().LoadScene(SceneNames::Title);
    SaveStore::WriteInt(Keys::ClearStageNon, 0);
    SaveStore::WriteInt(Keys::Meteo, 0);
}
