#include "menu/SelectStage.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "vocab/Tags.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void StartStageFromList(int level)
{
    SaveStore::WriteInt(Keys::StageLevel, level);
    SaveStore::WriteInt(Keys::IsGameClear, 0);
    SaveStore::WriteInt(Keys::PlayerLife, 2);
    Game().LoadScene(SceneNames::Play);
}

void SelectStage::Start()
{
    ActivBtn();
}

void SelectStage::ActivBtn()
{
    const int cleared = SaveStore::ReadInt(Keys::CLEAR, 0);
    for (size_t i = 0; i < stageButtons.size(); ++i) {
        const bool open = cleared >= static_cast<int>(i);
        if (GameObject* o = stageButtons[i].get())
            if (auto* b = o->GetComponent<Button>())
                b->interactable = open;
        if (i < lockMarks.size())
            lockMarks[i].SetActive(!open);
    }
}

void SelectStage::OnClick()
{
    if (Level >= 1 && Level <= 50)
        PlayStage();
}

void SelectStage::PlayStage()
{
    StartStageFromList(Level);
}
