#include "content/SceneKit.h"

#include "content/TextTable.h"
#include "services/AnalyticsManager.h"
#include "services/BGM.h"
#include "services/SafeAreaCanvas.h"
#include "services/SeManager.h"
#include "services/StoreNotice.h"
#include "title/LocalizeText.h"

namespace kit {

GameObject& Canvas(Engine& e, const char* name)
{
    auto& canvas = e.CreateObject(name);
    canvas.AddComponent<RectTransform>();
    return canvas;
}

GameObject& UiObject(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect)
{
    auto& o = e.CreateObject(name, &parent);
    o.AddComponent<RectTransform>(rect);
    return o;
}

Text& Label(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect, std::string text,
            float size, TextAlign align, Color color)
{
    auto& t = UiObject(e, name, parent, rect).AddComponent<Text>(std::move(text), size);
    t.align = align;
    t.color = color;
    return t;
}

Button& ButtonWithCaption(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect,
                          std::string caption, Color color, float captionSize)
{
    auto& o = UiObject(e, name, parent, rect);
    auto& b = o.AddComponent<Button>();
    b.color = color;
    Label(e, name + " Text", o, RectTransform{}, std::move(caption), captionSize);
    return b;
}

Text& Localize(Text& label, std::string_view id)
{
    const NineTexts& texts = TextTable::Game().Get(id);
    label.SetText(TextFor(texts, TextColumn::En));
    label.gameObject().AddComponent<LocalizeText>().SetTexts(texts);
    return label;
}

Text& TranslateOnce(Engine& e, Text& label, std::string_view id)
{
    const NineTexts& texts = TextTable::Game().Get(id);
    label.SetText(TextFor(texts, ChooseTextColumn(e.device()).value_or(TextColumn::En)));
    return label;
}

Text& CaptionOf(Button& button)
{
    return *button.gameObject().GetComponentInChildren<Text>();
}

Image& Panel(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect, Color color)
{
    auto& img = UiObject(e, name, parent, rect).AddComponent<Image>();
    img.color = color;
    return img;
}

bool RightToLeft(Engine& e)
{
    return ChooseTextColumn(e.device()) == TextColumn::Ar;
}

void MirrorForRightToLeft(GameObject& root)
{
    if (auto* r = root.GetComponent<RectTransform>()) {
        const RectTransform was = *r;
        r->anchorMin.x = 1 - was.anchorMax.x;
        r->anchorMax.x = 1 - was.anchorMin.x;
        r->offsetMin.x = -was.offsetMax.x;
        r->offsetMax.x = -was.offsetMin.x;
    }
    if (auto* t = root.GetComponent<Text>()) {
        if (t->align == TextAlign::Left)
            t->align = TextAlign::Right;
        else if (t->align == TextAlign::Right)
            t->align = TextAlign::Left;
    }
    if (auto* toggle = root.GetComponent<Toggle>())
        toggle->markOnRight = !toggle->markOnRight;
    for (GameObject* child : root.children())
        MirrorForRightToLeft(*child);
}

GameObject& WorldBox(Engine& e, const std::string& name, const char* tag, Vector3 position, Vector2 size,
                     const char* model, Color color, uint16_t category, BodyType type, GameObject* parent)
{
    auto& o = e.CreateObject(name, parent);
    o.SetTag(tag);
    o.transform().SetPosition(position);
    auto& rb = o.AddComponent<RigidBody>();
    rb.type = type;
    rb.boxSize = size;
    rb.restitution = 1;
    rb.category = category;
    auto& r = o.AddComponent<Renderer>(model, color);
    r.size = {size.x, size.y, 0.8f};
    return o;
}

void StoreNoticeOverlay(Engine& e)
{
    GameObject& canvas = Canvas(e, "SaveNoticeCanvas");
    auto& notice = canvas.AddComponent<StoreNotice>();
    for (const auto& [id, texts] : TextTable::Game().rows())
        if (id.starts_with("save."))
            notice.translations.emplace(id, texts);
    canvas.AddComponent<SafeAreaCanvas>();
    Image& plate = Panel(e, "SaveNoticePlate", canvas, RectTransform::At({0.5f, 0.8f}, {960, 220}), {0, 0, 0, 0.78f});
    // The notice tells; it never stands between a finger and the scene's buttons.
    plate.raycastTarget = false;
    notice.plate = &plate.gameObject();
    RectTransform inside; // three lines of the longest translation with room around them
    inside.offsetMin = {36, 18};
    inside.offsetMax = {-36, -18};
    notice.label = &Label(e, "SaveNotice", plate.gameObject(), inside, "", 40, TextAlign::Center, {1, 0.8f, 0.4f, 1});
    notice.Update(); // shown from the scene's first picture
}

void EnsureServices(Engine& e)
{
    if (!SeManager::Live()) {
        auto& o = e.CreateObject("SeManager");
        o.AddComponent<AudioSource>(AudioGroup::Effects);
        o.AddComponent<SeManager>();
    }
    if (!BGM::Live()) {
        auto& o = e.CreateObject("BGM");
        o.AddComponent<AudioSource>(AudioGroup::Music);
        o.AddComponent<BGM>();
    }
    // One analytics object for the whole run: every object of the class would
    // run its own check and send its own app-open event.
    if (!e.FindObjectOfType<AnalyticsManager>()) {
        auto& o = e.CreateObject("AnalyticsManager");
        o.AddComponent<AnalyticsManager>();
    }
}

} // namespace kit
