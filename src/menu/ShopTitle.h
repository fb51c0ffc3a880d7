#pragma once
#include "engine/Behaviour.h"
#include "vocab/TextLanguage.h"

class Text;

/// The heading of the screen the shop and the boosts share: it names what the
/// rows sell now, items or boost levels ("Boost" 1), in the game's language.
class ShopTitle final : public Behaviour
{
public:
    void Start() override;
    void Update() override;

    Text* label = nullptr;
    NineTexts items, boosts;

private:
    std::optional<TextColumn> column_;
};
