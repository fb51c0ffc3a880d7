#include "title/ShareQuestion.h"

#include "services/AnalyticsManager.h"
#include "services/SeManager.h"

void ShareQuestion::Awake()
{
    // The title's own buttons wait under the question: no play before the answer.
    playBtn.SetActive(false);
    settingBtn.SetActive(false);
}

void ShareQuestion::Answer(bool share)
{
    SeManager::Instance()->SettingPlaySE();
    AnalyticsManager::Instance()->SetSharing(share);
    gameObject().SetActive(false);
    playBtn.SetActive(true);
    settingBtn.SetActive(true);
}
