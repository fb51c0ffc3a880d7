/*
 * Compares every item kind's stored stock and level with the values seen a frame earlier and puts
 * up a note when one has grown. Start takes the first readings, so what was owned before raises no
 * note. Update reports and then replaces the readings, and Show sets the time at which a later
 * Update hides the plate.
 */
#include "menu/ShopToast.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <string>

void ShopToast::Start()
{
    column_ = ChooseTextColumn(engine().device()).value_or(TextColumn::En);
    for (const ItemKindInfo& item : ItemKinds::All) {
        const auto i = static_cast<size_t>(item.kind);
        stocks_[i] = SaveStore::ReadInt(item.stockKey, 0);
        // Kinds without a level key stay at 0 here and in Update, so they never seem to level up.
        levels_[i] = item.levelKey ? SaveStore::ReadInt(item.levelKey, 1) : 0;
    }
    plate.SetActive(false);
}

void ShopToast::Update()
{
    if (engine().clock().time >= hideAt_)
        plate.SetActive(false);
    for (const ItemKindInfo& item : ItemKinds::All) {
        const auto i = static_cast<size_t>(item.kind);
        const int stock = SaveStore::ReadInt(item.stockKey, 0);
        const int level = item.levelKey ? SaveStore::ReadInt(item.levelKey, 1) : 0;
        const std::string& name = TextFor(names[i], column_);
        if (stock > stocks_[i])
            Show(item.kind, FillIn(TextFor(bought, column_), {name}));
        if (level > levels_[i])
            Show(item.kind, FillIn(TextFor(levelled, column_), {name, std::to_string(level)}));
        // Recorded after a fall too: from 3 to 2 and back to 3 is a purchase again.
        stocks_[i] = stock;
        levels_[i] = level;
    }
}

void ShopToast::Show(ItemKind kind, std::string text)
{
    if (label)
        label->SetText(std::move(text));
    if (icon)
        icon->sprite = ItemKinds::Of(kind).pickupModel;
    plate.SetActive(true);
    // Pops in again for each buy, however quick the presses come.
    if (GameObject* p = plate.get())
        if (auto* animator = p->GetComponent<Animator>())
            animator->SetTrigger("TextTrigger");
    hideAt_ = engine().clock().time + kShownSeconds;
}
