#include "services/StoreNotice.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "store/SaveStore.h"

void StoreNotice::Update()
{
    const StoreStatus& status = SaveStore::Current().status();
    const std::string* shown = &status.notice;
    if (!status.notice.empty())
        if (auto row = translations.find(status.noticeId); row != translations.end())
            if (std::optional<TextColumn> column = ChooseTextColumn(engine().device()))
                shown = &TextFor(row->second, *column);
    if (plate && plate->activeSelf() != !shown->empty())
        plate->SetActive(!shown->empty());
    if (label && label->text != *shown)
        label->SetText(*shown);
}
