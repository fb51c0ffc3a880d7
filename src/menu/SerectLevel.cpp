#include "menu/SerectLevel.h"

#include "menu/SelectStage.h"
#include "services/BGM.h"
#include "services/SeManager.h"

#include <string>

void SerectLevel::Start()
{
    if (text)
        text->SetText("LEVEL\n" + std::to_string(Level));
}

void SerectLevel::OnClick()
{
    SeManager::Instance()->SettingPlaySE_OK();
    BGM::Instance()->StopBGM();
    PlayStage();
}

void SerectLevel::PlayStage()
{
    StartStageFromList(Level);
}
