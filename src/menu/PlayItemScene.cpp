#include "menu/PlayItemScene.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"

void PlayItemScene::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    engine().LoadScene(SceneNames::Menu);
}
