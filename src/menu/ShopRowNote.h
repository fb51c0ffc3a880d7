#pragma once
#include "engine/Behaviour.h"
#include "vocab/ItemKinds.h"
#include "vocab/TextLanguage.h"

#include <string>

class Text;

/// The translated patterns of the shop rows' notes.
struct ShopNoteTexts
{
    NineTexts owned;       ///< "Owned: {0}"
    NineTexts nextSeconds; ///< "{0} s → {1} s"
    NineTexts nextShots;   ///< "{0} → {1} shots"
    NineTexts topSeconds;  ///< "{0} s (top level)"
    NineTexts topShots;    ///< "{0} shots (top level)"
};

/// A shop row's note in `column`: `stock` items owned, or with `boost` set
/// what going up from boost level `level` gives.
std::string ShopNote(ItemKind kind, const ShopNoteTexts& texts, TextColumn column, bool boost, int stock, int level);

/// The note on a shop row, under what the item does: the items owned while
/// the shop sells items, and on the boost screen what the next level gives,
/// worked out from the tables the effects run on. Follows the store every
/// frame, so a buy shows at once.
class ShopRowNote final : public Behaviour
{
public:
    void Start() override;
    void Update() override;

    ItemKind kind = ItemKind::Long;
    Text* label = nullptr;
    ShopNoteTexts texts;

private:
    TextColumn column_ = TextColumn::En;
};
