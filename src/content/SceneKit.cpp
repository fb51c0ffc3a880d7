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
        auto& se = o.AddComponent<SeManager>();
        se.btnSound = {"btnSound"};
        se.okSound = {"okSound"};
        se.bulletPlayer = {"bulletPlayer"};
        se.countDown = {"countDown"};
        se.gameOver = {"gameOver"};
        se.gameClear = {"gameClear"};
        se.block1 = {"block1"};
        se.block2 = {"block2"};
        se.ball = {"ball"};
        se.coin = {"coin"};
        se.retry = {"retry"};
        se.item = {"item"};
        se.bossBullet = {"bossBullet"};
        se.bossHP = {"bossHP"};
        se.playerHP = {"playerHP"};
    }
    if (!BGM::Live()) {
        auto& o = e.CreateObject("BGM");
        o.AddComponent<AudioSource>(AudioGroup::Music);
        auto& bgm = o.AddComponent<BGM>();
        bgm.title = {"title"};
        bgm.stage1_3 = {"stage1_3"};
        bgm.stage4_6 = {"stage4_6"};
        bgm.stage7_9 = {"stage7_9"};
        bgm.stage11_13 = {"stage11_13"};
        bgm.stage14_16 = {"stage14_16"};
        bgm.stage17_19 = {"stage17_19"};
        bgm.stage21_23 = {"stage21_23"};
        bgm.stage24_26 = {"stage24_26"};
        bgm.stage27_29 = {"stage27_29"};
        bgm.boss1_2 = {"boss1_2"};
        bgm.boss3 = {"boss3"};
        bgm.ending = {"ending"};
    }
    // One analytics object for the whole run: every object of the class would
    // run its own check and send its own app-open event.
    if (!e.FindObjectOfType<AnalyticsManager>()) {
        auto& o = e.CreateObject("AnalyticsManager");
        o.AddComponent<AnalyticsManager>();
    }
}

} // namespace kit
