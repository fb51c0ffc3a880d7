/*
 * Builds a shop row's note and keeps its label in step with the store. Start settles the language
 * column, falling back to English, and calls Update so the text is there at once. Update reads the
 * mode and the stock or level, lets ShopNote compose the text and sets the label only when it
 * differs.
 */
#include "menu/ShopRowNote.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "play/BoostEffects.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <algorithm>

namespace {

/// A period's length in seconds with one decimal: its ticks are fifths of a second.
std::string PeriodSeconds(int level, const char* separator)
{
    // Rounding the tick to whole tenths keeps the sum in integers: a fifth of a second becomes 2,
    // so 7 ticks make 14 tenths, shown as 1.4.
    const int tenths = BoostEffects::PeriodTicks(level) * static_cast<int>(BoostEffects::kPeriodTick * 10 + 0.5f);
    return std::to_string(tenths / 10) + separator + std::to_string(tenths % 10);
}

std::string SeriesShots(int level)
{
    return std::to_string(BoostEffects::ShotVolleys(level) * BoostEffects::ShotsPerVolley(level));
}

} // namespace

void ShopRowNote::Start()
{
    column_ = ChooseTextColumn(engine().device()).value_or(TextColumn::En);
    Update();
}

void ShopRowNote::Update()
{
    if (!label)
        return;
    const ItemKindInfo& row = ItemKinds::Of(kind);
    const bool boost = row.levelKey && SaveStore::ReadInt(Keys::Boost, 0) == 1;
    std::string want = boost ? ShopNote(kind, texts, column_, true, 0, SaveStore::ReadInt(row.levelKey, 1))
                             : ShopNote(kind, texts, column_, false, SaveStore::ReadInt(row.stockKey, 0), 1);
    if (label->text != want)
        label->SetText(std::move(want));
}

std::string ShopNote(ItemKind kind, const ShopNoteTexts& texts, TextColumn column, bool boost, int stock, int level)
{
    if (!boost)
        return FillIn(TextFor(texts.owned, column), {std::to_string(stock)});
    const bool shots = kind == ItemKind::Bullet;
    auto value = [&](int l) { return shots ? SeriesShots(l) : PeriodSeconds(l, DecimalSeparatorFor(column)); };
    if (level >= 10)
        return FillIn(TextFor(shots ? texts.topShots : texts.topSeconds, column), {value(10)});
    // A stored level below 1 is treated as 1. Levels from 10 up have already returned, so from + 1
    // never passes 10.
    const int from = std::max(level, 1);
    return FillIn(TextFor(shots ? texts.nextShots : texts.nextSeconds, column), {value(from), value(from + 1)});
}
