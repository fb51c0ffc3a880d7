#include "services/StoreNotice.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "store/SaveStore.h"

void StoreNotice::Update()
{
    const std::string& notice = SaveStore::Current().status().notice;
    if (plate && plate->activeSelf() != !notice.empty())
        plate->SetActive(!notice.empty());
    if (label && label->text != notice)
        label->SetText(notice);
}
