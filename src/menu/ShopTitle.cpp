#include "menu/ShopTitle.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void ShopTitle::Start()
{
    column_ = ChooseTextColumn(engine().device());
    Update();
}

void ShopTitle::Update()
{
    if (!label || !column_)
        return;
    const std::string& want = TextFor(SaveStore::ReadInt(Keys::Boost, 0) == 1 ? boosts : items, *column_);
    if (label->text != want)
        label->SetText(want);
}
