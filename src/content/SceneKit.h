#pragma once
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

#include <string>
#include <type_traits>
#include <string_view>

/// Small builders shared by the scene contents.
namespace kit {

/// A rectangle anchored at one point of its parent, its corners given as offsets from it.
inline RectTransform Corner(Vector2 anchor, Vector2 min, Vector2 max)
{
    RectTransform r;
    r.anchorMin = r.anchorMax = anchor;
    r.offsetMin = min;
    r.offsetMax = max;
    return r;
}

/// Shows `shown` only while `text` has something to say (a caption that
/// belongs to a number written later).
class ShownWithText final : public Behaviour
{
public:
    void Update() override
    {
        if (text && shown)
            shown->SetActive(!text->text.empty());
    }
    Text* text = nullptr;
    ObjectRef shown;
};

/// A root interface panel filling the canvas.
GameObject& Canvas(Engine& e, const char* name = "Canvas");
GameObject& UiObject(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect);
Text& Label(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect, std::string text,
            float size, TextAlign align = TextAlign::Center, Color color = {1, 1, 1, 1});
/// A button with its caption as a child label.
Button& ButtonWithCaption(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect,
                          std::string caption, Color color, float captionSize = 56);
/// Makes the label translated: its nine texts come from the text table's row
/// `id`, and the scene's own text is the English one.
Text& Localize(Text& label, std::string_view id);
/// Writes row `id` in the game's language into the label now, and only now:
/// for a label whose text the game's own code changes later.
Text& TranslateOnce(Engine& e, Text& label, std::string_view id);
/// The caption label of a button made by ButtonWithCaption.
Text& CaptionOf(Button& button);

/// Binds a press of `button` to `operation` of `behaviour`, as a scene editor's click list would; returns `behaviour`.
template <class B> B& OnClick(Button& button, B& behaviour, void (std::type_identity_t<B>::*operation)())
{
    button.onClick = [&behaviour, operation] { (behaviour.*operation)(); };
    return behaviour;
}
template <class B> B& OnClick(Button& button, B& behaviour)
{
    return OnClick(button, behaviour, &B::OnClick);
}
/// Adds a `B` to the button's object and binds the press to its `OnClick`.
template <class B> B& OnClick(Button& button)
{
    return OnClick(button, button.gameObject().AddComponent<B>());
}
Image& Panel(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect, Color color);

/// Whether the scene's labels are in a language read right to left (Arabic).
bool RightToLeft(Engine& e);
/// Lays an interface subtree out for a right-to-left reader: every rectangle
/// placed as in a mirror of its parent, every left or right alignment swapped,
/// so rows read from the right and an icon stays before its label.
void MirrorForRightToLeft(GameObject& root);

/// A static or kinematic box in the playfield.
GameObject& WorldBox(Engine& e, const std::string& name, const char* tag, Vector3 position, Vector2 size,
                     const char* model, Color color, uint16_t category, BodyType type = BodyType::Static,
                     GameObject* parent = nullptr);

/// The save store's notice over the whole scene ("SaveNotice"); every scene gets
/// one, since saving can start failing in any of them.
void StoreNoticeOverlay(Engine& e);

/// The sound and analytics objects, made only when the scene has no live ones
/// (they are kept across scenes).
void EnsureServices(Engine& e);

} // namespace kit
