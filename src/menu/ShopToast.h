#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "vocab/ItemKinds.h"
#include "vocab/TextLanguage.h"

#include <array>

class Image;
class Text;

/// A short note over the shop screen's heading after each purchase: the item
/// bought, or the level a boost reached. It watches the stocks and levels, so
/// whatever buys is seen; it takes no touch.
class ShopToast final : public Behaviour
{
public:
    static constexpr float kShownSeconds = 1.6f;

    void Start() override;
    void Update() override;

    ObjectRef plate;       ///< shown while the note is up
    Text* label = nullptr; ///< on the plate
    Image* icon = nullptr; ///< the item's picture on the plate
    NineTexts bought;      ///< "Bought: {0}"
    NineTexts levelled;    ///< "{0}: level {1}!"
    std::array<NineTexts, kItemKindCount> names;

private:
    void Show(ItemKind kind, std::string text);

    TextColumn column_ = TextColumn::En;
    std::array<int, kItemKindCount> stocks_{}, levels_{};
    /// Game time at which the note goes; kept as a time, so a screen left and opened again finds it gone.
    double hideAt_ = 0;
};
