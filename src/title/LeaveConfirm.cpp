/*
 * Toggles the leave question, using the panel's own active state as the only record of whether it
 * is open.
 */
#include "title/LeaveConfirm.h"

#include "engine/Engine.h"
#include "services/SeManager.h"
#include "store/SaveStore.h"

void LeaveConfirm::Back()
{
    if (asking()) {
        Stay();
        return;
    }
    SeManager::Instance()->SettingPlaySE();
    Panel.SetActive(true);
}

void LeaveConfirm::Leave()
{
    SeManager::Instance()->SettingPlaySE_OK();
    // Hands pending writes over before quitting, without waiting for the disk.
    SaveStore::Current().CommitSoon();
    engine().Quit();
}

void LeaveConfirm::Stay()
{
    SeManager::Instance()->SettingPlaySE();
    Panel.SetActive(false);
}
