#include "title/NoBtn.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"

void NoBtn::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    engine().LoadScene(SceneNames::Menu);
}
