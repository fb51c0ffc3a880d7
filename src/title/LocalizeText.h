#pragma once
#include "engine/Behaviour.h"
#include "vocab/TextLanguage.h"

#include <string>

/// A translated label: when it starts, writes the text of the game's language
/// into the label on the same object. Labels pick their text once; a language
/// change takes effect when the scene loads again.
class LocalizeText final : public Cloneable<LocalizeText, Behaviour>
{
public:
    void Start() override;

    /// Fills the nine texts from one row of the text table.
    void SetTexts(const NineTexts& texts);
    const std::string& TextOf(TextColumn column) const;

    std::string text_Jp, text_En, text_Ru, text_Cn, text_Ko, text_Sp, text_Ar, text_Po, text_Other;
};

/// A label that starts empty whatever the scene gave it.
class ResetText final : public Cloneable<ResetText, Behaviour>
{
public:
    void Start() override;
};
