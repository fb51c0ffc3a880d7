#include "content/PlayContent.h"
#include "content/SceneKit.h"

#include "menu/TitleBtn.h"
#include "vocab/Tags.h"
#include "services/SafeAreaCanvas.h"
#include "services/SceneMusic.h"
#include "title/Endroll.h"

namespace {
const char* const kCards[] = {
    "STAFF\nMORVELLE",
    "CHARACTER DESIGN\nMORVELLE",
    "SYSTEM DESIGN\nMORVELLE",
    "SOUND EFFECTS\nBRICKFIELD SYNTH KIT\nSQUARE & NOISE WORKS\nTHE BLOCK CHOIR",
    "BACKGROUND MUSIC\nBRICKFIELD SEQUENCER",
    "SPECIAL THANKS\nTHE BOX2D COMMUNITY\nTHE SDL COMMUNITY\nTHE NOTO FONTS TEAM\nAND YOU",
    "EXECUTIVE PRODUCER\nMORVELLE",
    "PRODUCTION\nMORVELLE",
};
} // namespace

void BuildCompleteScene(Engine& e)
{
    kit::EnsureServices(e);
    e.CreateObject("Music").AddComponent<SceneMusic>(SceneMusic::Piece::Ending);
    GameObject& canvas = kit::Canvas(e);
    kit::Panel(e, "Backdrop", canvas, RectTransform{}, {0.05f, 0.06f, 0.16f, 1});
    GameObject& safe = kit::UiObject(e, "SafeArea", canvas, RectTransform{});
    safe.AddComponent<SafeAreaCanvas>();
    auto& card = kit::Label(e, "endrollText", safe, RectTransform::Across(0.55f, {1000, 900}, 40), "", 80);
    card.gameObject().AddComponent<Animator>();
    auto& title = kit::ButtonWithCaption(e, "TitleButton", safe, RectTransform::Across(0.15f, {600, 160}, 40), "TITLE",
                                         {0.3f, 0.45f, 0.85f, 1}, 64);
    kit::Localize(kit::CaptionOf(title), "complete.totitle");
    kit::OnClick<TitleBtn>(title);

    auto& roll = e.CreateObject("Endroll").AddComponent<Endroll>();
    roll.endrollText = &card;
    roll.titleBtn = ObjectRef(title.gameObject());
    roll.cards.assign(std::begin(kCards), std::end(kCards));
}
