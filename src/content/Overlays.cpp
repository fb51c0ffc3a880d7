#include "content/Overlays.h"

#include "content/PlayContent.h"
#include "content/SceneKit.h"
#include "content/TextTable.h"
#include "play/DragHint.h"
#include "play/GameManager.h"
#include "play/PauseMenu.h"
#include "services/SafeAreaCanvas.h"
#include "title/LeaveConfirm.h"
#include "title/LocalizeText.h"
#include "vocab/Tags.h"

#include <string>

namespace {

/// Gives the label its translated texts, and its text at once: an overlay may
/// first show while the game is held, before any Start could run.
void Localize(Engine& e, Text& label, const char* id)
{
    const NineTexts& texts = TextTable::Game().Get(id);
    label.gameObject().AddComponent<LocalizeText>().SetTexts(texts);
    // When no column can be chosen the label keeps the text it was built with, such as "PAUSED";
    // captions from CaptionedButton are then still empty.
    if (std::optional<TextColumn> column = ChooseTextColumn(e.device()))
        label.SetText(TextFor(texts, *column));
}

// The button is built with an empty caption, which Localize then fills. This relies on the kit
// giving the button a Text child.
Button& CaptionedButton(Engine& e, const char* name, GameObject& parent, const RectTransform& rect, const char* id,
                        Color color, float size)
{
    Button& b = kit::ButtonWithCaption(e, name, parent, rect, "", color, size);
    Localize(e, *b.gameObject().GetComponentInChildren<Text>(), id);
    return b;
}

constexpr Color kDim{0.02f, 0.03f, 0.08f, 0.62f};
constexpr Color kBox{0.12f, 0.16f, 0.3f, 0.97f};

} // namespace

PauseMenu& BuildPauseOverlay(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    auto& menu = e.CreateObject("PauseMenu").AddComponent<PauseMenu>();

    // Top right, a fingertip square: in from the corner, beside the balance, above the field's frame.
    auto& control = kit::ButtonWithCaption(e, "PauseBtn", *refs.hud, kit::Corner({1, 1}, {-180, -172}, {-48, -40}), "",
                                           {0.22f, 0.28f, 0.45f, 0.9f});
    for (float x : {0.38f, 0.62f})
        kit::Panel(e, "PauseBtn Bar", control.gameObject(), RectTransform::At({x, 0.5f}, {22, 64}), {1, 1, 1, 1});
    kit::OnClick(control, menu);
    menu.PauseButton = ObjectRef(control.gameObject());

    // Over everything else of the scene, the end panel included.
    GameObject& canvas = kit::Canvas(e, "PauseCanvas");
    auto& dim = kit::Panel(e, "PausePanel", canvas, RectTransform{}, kDim);
    GameObject& panel = dim.gameObject();
    // The dimming covers the screen; the box keeps inside the cut-outs.
    GameObject& inside = kit::UiObject(e, "PauseSafeArea", panel, RectTransform{});
    inside.AddComponent<SafeAreaCanvas>();
    auto& box = kit::Panel(e, "PauseBox", inside, RectTransform::Across(0.5f, {760, 700}, 20), kBox).gameObject();
    Localize(e, kit::Label(e, "PauseTitle", box, RectTransform::At({0.5f, 0.8f}, {700, 150}), "PAUSED", 100),
             "pause.title");
    auto& resume = CaptionedButton(e, "ResumeBtn", box, RectTransform::At({0.5f, 0.48f}, {560, 150}), "pause.resume",
                                   {0.2f, 0.65f, 0.3f, 1}, 64);
    kit::OnClick(resume, menu, &PauseMenu::Resume);
    auto& title = CaptionedButton(e, "PauseTitleBtn", box, RectTransform::At({0.5f, 0.2f}, {560, 132}), "pause.totitle",
                                  {0.3f, 0.35f, 0.5f, 1}, 56);
    kit::OnClick(title, menu, &PauseMenu::Title);
    panel.SetActive(false);
    menu.PausePanel = ObjectRef(panel);

    // A dark disc keeps the number readable over any blocks.
    auto& count = kit::Panel(e, "PauseCount", canvas, RectTransform::At({0.5f, 0.52f}, {320, 320}), {0, 0, 0, 0.45f});
    auto& number = kit::Label(e, "PauseCountNumber", count.gameObject(), RectTransform{}, "3", 240);
    count.gameObject().SetActive(false);
    menu.CountPanel = ObjectRef(count.gameObject());
    menu.countText = &number;
    if (refs.timerText)
        menu.CentreText = ObjectRef(refs.timerText->gameObject());
    // The item panel stops the stage itself; a pause on top of it would be a second stop to undo.
    if (refs.gameManager)
        menu.Panels = {refs.gameManager->Item_Panel};
    if (refs.dragHintWatch)
        menu.FieldHint = refs.dragHintWatch->Hint;
    return menu;
}

void BuildLeaveQuestion(Engine& e)
{
    auto& confirm = e.CreateObject("LeaveConfirm").AddComponent<LeaveConfirm>();
    GameObject& canvas = kit::Canvas(e, "LeaveCanvas");
    GameObject& panel = kit::Panel(e, "LeavePanel", canvas, RectTransform{}, kDim).gameObject();
    // The dimming covers the screen; the question keeps inside the cut-outs.
    GameObject& inside = kit::UiObject(e, "LeaveSafeArea", panel, RectTransform{});
    inside.AddComponent<SafeAreaCanvas>();
    auto& box = kit::Panel(e, "LeaveBox", inside, RectTransform::Across(0.5f, {860, 560}, 20), kBox).gameObject();
    Localize(e, kit::Label(e, "LeaveQuestion", box, RectTransform::Across(0.7f, {800, 200}, 30), "Leave the game?", 72),
             "leave.ask");
    // Each answer in its half of the box: 340 wide where there is room.
    const auto half = [](float middle) {
        RectTransform r = RectTransform::At({middle, 0.24f}, {0, 132});
        r.anchorMin.x = middle - 0.21f;
        r.anchorMax.x = middle + 0.21f;
        r.maxSize.x = 340;
        return r;
    };
    auto& leave = CaptionedButton(e, "LeaveYes", box, half(0.27f), "leave.yes", {0.75f, 0.3f, 0.3f, 1}, 56);
    kit::OnClick(leave, confirm, &LeaveConfirm::Leave);
    auto& stay = CaptionedButton(e, "LeaveNo", box, half(0.73f), "leave.no", {0.2f, 0.65f, 0.3f, 1}, 56);
    kit::OnClick(stay, confirm, &LeaveConfirm::Stay);
    panel.SetActive(false);
    confirm.Panel = ObjectRef(panel);
}

std::span<const BackStep> BackSteps()
{
    using enum BackStep::Action;
    // Top-most first: the first open thing of the scene is the one the key closes.
    static constexpr BackStep kSteps[] = {
        {nullptr, nullptr, nullptr, CloseVideo},
        {SceneNames::Title, "SettingPanel", "ConfirmButton", Press},
        {SceneNames::Title, "BonusPanel", "NoThanksButton", Press},
        {SceneNames::Menu, "ReviewPanel", "NoBtn", Press},
        {SceneNames::Menu, "BuyItemScreen", "MenuToggle", Press},
        {SceneNames::Menu, "ItemPoss", "MenuToggle", Press},
        {SceneNames::Menu, "GameDes", "MenuToggle", Press},
        {SceneNames::Play, "PausePanel", "ResumeBtn", Press},
        {SceneNames::Play, "Item_Panel", "Item_Close", Press},
        {SceneNames::Play, nullptr, nullptr, Pause},
        {nullptr, nullptr, nullptr, AskToLeave},
    };
    return kSteps;
}

bool OnBackKey(Engine& e, const std::function<void()>& closeVideo)
{
    const std::string& scene = e.activeScene();
    for (const BackStep& step : BackSteps()) {
        if (step.scene && scene != step.scene)
            continue;
        switch (step.action) {
        case BackStep::Action::CloseVideo:
            if (!closeVideo)
                continue;
            closeVideo();
            return true;
        case BackStep::Action::Press: {
            if (!e.Find(step.open))
                continue;
            // Open but not closable this moment (a screen still sliding): the key waits, it never asks to leave.
            if (GameObject* o = e.Find(step.press))
                if (auto* button = o->GetComponent<Button>(); button && button->interactable)
                    button->Press();
            return true;
        }
        case BackStep::Action::Pause:
            if (auto* pause = e.FindObjectOfType<PauseMenu>()) {
                pause->Back();
                return true;
            }
            continue;
        case BackStep::Action::AskToLeave:
            // Asks, or takes the question back when it is up.
            if (auto* confirm = e.FindObjectOfType<LeaveConfirm>()) {
                confirm->Back();
                return true;
            }
            continue;
        }
    }
    return false;
}

// Only a scene with a PauseMenu reacts; elsewhere the change is ignored.
void OnInFront(Engine& e, bool inFront)
{
    if (auto* pause = e.FindObjectOfType<PauseMenu>())
        pause->SetInFront(inFront);
}
