/*
 * Fills a label on the same object once, at Start, with the text for the column chosen from the
 * device. The nine texts can be replaced together through SetTexts, and a second behaviour simply
 * blanks its label.
 */
#include "title/LocalizeText.h"

#include "engine/Engine.h"
#include "engine/Ui.h"

void LocalizeText::Start()
{
    Text* label = gameObject().GetComponent<Text>();
    if (!label)
        return;
    // When no column is chosen, the label keeps the text it already has.
    if (std::optional<TextColumn> column = ChooseTextColumn(engine().device()))
        label->SetText(TextOf(*column));
}

// Only stores the texts and does not touch the label, so a call after Start leaves the displayed
// text unchanged.
void LocalizeText::SetTexts(const NineTexts& texts)
{
    text_Jp = TextFor(texts, TextColumn::Jp);
    text_En = TextFor(texts, TextColumn::En);
    text_Ru = TextFor(texts, TextColumn::Ru);
    text_Cn = TextFor(texts, TextColumn::Cn);
    text_Ko = TextFor(texts, TextColumn::Ko);
    text_Sp = TextFor(texts, TextColumn::Sp);
    text_Ar = TextFor(texts, TextColumn::Ar);
    text_Po = TextFor(texts, TextColumn::Po);
    text_Other = TextFor(texts, TextColumn::Other);
}

const std::string& LocalizeText::TextOf(TextColumn column) const
{
    switch (column) {
    case TextColumn::Jp:
        return text_Jp;
    case TextColumn::En:
        return text_En;
    case TextColumn::Ru:
        return text_Ru;
    case TextColumn::Cn:
        return text_Cn;
    case TextColumn::Ko:
        return text_Ko;
    case TextColumn::Sp:
        return text_Sp;
    case TextColumn::Ar:
        return text_Ar;
    case TextColumn::Po:
        return text_Po;
    case TextColumn::Other:
        break;
    }
    return text_Other;
}

void ResetText::Start()
{
    if (Text* label = gameObject().GetComponent<Text>())
        label->SetText("");
}
