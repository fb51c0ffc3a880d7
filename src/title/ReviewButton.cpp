#include "title/ReviewButton.h"

#include "engine/Engine.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void ReviewButton::onClick()
{
    SaveStore::WriteInt(Keys::Review, 1);
    SaveStore::Current().CommitSoon();
    reviewPanel.SetActive(false);
    panel.SetActive(false);
    engine().device().OpenURL(storeUrl);
}
