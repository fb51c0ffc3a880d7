#include "content/TitleContent.h"

#include "content/BuildConfig.h"
#include "content/SceneKit.h"
#include "engine/Engine.h"
#include "engine/Ui.h"
#include "vocab/Tags.h"
#include "services/SafeAreaCanvas.h"
#include "services/SceneMusic.h"
#include "services/SeManager.h"
#include "services/VolumeSlider.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "title/GetBonus.h"
#include "title/PlayButton.h"
#include "title/Setting.h"

#include <array>
#include <string>
#include <tuple>

namespace {

/// Letters of the logo on a 3 x 5 grid, top row first.
struct Glyph
{
    char letter;
    std::array<const char*, 5> rows;
};
constexpr Glyph kGlyphs[] = {
    {'B', {"XX.", "X.X", "XX.", "X.X", "XX."}}, {'R', {"XX.", "X.X", "XX.", "X.X", "X.X"}},
    {'I', {"XXX", ".X.", ".X.", ".X.", "XXX"}}, {'C', {".XX", "X..", "X..", "X..", ".XX"}},
    {'K', {"X.X", "X.X", "XX.", "X.X", "X.X"}}, {'F', {"XXX", "X..", "XX.", "X..", "X.."}},
    {'E', {"XXX", "X..", "XX.", "X..", "XXX"}}, {'L', {"X..", "X..", "X..", "X..", "XXX"}},
    {'D', {"XX.", "X.X", "X.X", "X.X", "XX."}},
};

const Glyph& GlyphOf(char letter)
{
    for (const Glyph& g : kGlyphs)
        if (g.letter == letter)
            return g;
    return kGlyphs[0];
}

/// The game's name built from lit blocks in the playfield's own light, over
/// a ball resting on a paddle: the title artwork.
GameObject& BrickLogo(Engine& e)
{
    auto& logo = e.CreateObject("title");
    constexpr float cell = 0.56f;
    const struct
    {
        const char* word;
        float top;
        Color from, to;
    } lines[] = {
        {"BRICK", 10.6f, {0.98f, 0.45f, 0.3f, 1}, {0.98f, 0.8f, 0.3f, 1}},
        {"FIELD", 7.2f, {0.3f, 0.8f, 0.98f, 1}, {0.55f, 0.45f, 0.98f, 1}},
    };
    for (const auto& line : lines) {
        const int columns = 5 * 3 + 4;
        const float left = -cell * (columns - 1) / 2.0f;
        for (int letter = 0; letter < 5; ++letter) {
            const Glyph& g = GlyphOf(line.word[letter]);
            const float t = letter / 4.0f;
            const Color c{line.from.r + (line.to.r - line.from.r) * t, line.from.g + (line.to.g - line.from.g) * t,
                          line.from.b + (line.to.b - line.from.b) * t, 1};
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col) {
                    if (g.rows[static_cast<size_t>(row)][col] != 'X')
                        continue;
                    auto& block = e.CreateObject("LogoBlock", &logo);
                    block.transform().SetPosition(
                        {left + cell * static_cast<float>(letter * 4 + col), line.top - cell * row, 0});
                    auto& r = block.AddComponent<Renderer>("block", c);
                    r.size = {cell * 0.92f, cell * 0.92f, 0.5f};
                }
        }
    }
    auto& paddle = e.CreateObject("LogoPaddle", &logo);
    paddle.transform().SetPosition({1.6f, 4.1f, 0});
    paddle.AddComponent<Renderer>("paddle", Color{0.3f, 0.85f, 0.95f, 1}).size = {2.2f, 0.4f, 0.6f};
    auto& ball = e.CreateObject("LogoBall", &logo);
    ball.transform().SetPosition({1.15f, 4.75f, 0});
    ball.AddComponent<Renderer>("ball", Color{0.95f, 0.95f, 1, 1}).size = {0.5f, 0.5f, 0.5f};
    return logo;
}

Button& TitleButton(Engine& e, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 size,
                    const char* textId, Color color, float captionSize)
{
    auto& b = kit::ButtonWithCaption(e, name, parent, RectTransform::At(anchor, size), "", color, captionSize);
    kit::Localize(*b.gameObject().FindChild(name + " Text")->GetComponent<Text>(), textId);
    return b;
}

Text& TitleLabel(Engine& e, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 size,
                 const char* textId, float fontSize, Color color = {1, 1, 1, 1}, TextAlign align = TextAlign::Center)
{
    return kit::Localize(kit::Label(e, name, parent, RectTransform::At(anchor, size), "", fontSize, align, color),
                         textId);
}

/// The settings panel's height, and one row of it: a fingertip (44 px on a 360-px-wide phone).
constexpr float kPanelHeight = 1440;
constexpr float kRow = 132, kRowMargin = 60;

/// A setting that is on or off, stored as 1 or 0 under `key` (`fallback` before the first change).
/// A band across `parent` at height `y` (a fraction of it), `margin` in from either side.
RectTransform Band(float y, float height, float margin)
{
    RectTransform r = RectTransform::At({0.5f, y}, {0, height});
    r.anchorMin.x = 0;
    r.anchorMax.x = 1;
    r.offsetMin.x = margin;
    r.offsetMax.x = -margin;
    return r;
}

void SettingToggle(Engine& e, GameObject& panel, const char* key, int fallback, float y, const char* textId)
{
    auto& object = kit::UiObject(e, key, panel, Band(y, kRow, kRowMargin));
    auto& toggle = object.AddComponent<Toggle>();
    toggle.SetIsOn(SaveStore::ReadInt(key, fallback) == 1);
    toggle.onValueChanged = [key](bool on) { SaveStore::WriteInt(key, on ? 1 : 0); };
    RectTransform label = Band(0.5f, 90, 0);
    label.offsetMin.x = 123; // after the box
    label.offsetMax.x = -37;
    kit::Localize(kit::Label(e, std::string(key) + "Label", object, label, "", 44, TextAlign::Left), textId);
}

void BonusPanel(Engine& e, GameObject& safe, PlayButton& play)
{
    // The title stays in sight behind the offer, dimmed, the cut-outs too: the dim reaches past the safe area.
    constexpr float kPast = 400;
    RectTransform dimRect;
    dimRect.offsetMin = {-kPast, -kPast};
    dimRect.offsetMax = {kPast, kPast};
    GameObject& dim = kit::Panel(e, "BonusPanel", safe, dimRect, {0.02f, 0.03f, 0.08f, 0.62f}).gameObject();
    // Opaque, where it stood in the safe area: the dim's margins taken back out of its anchor.
    constexpr float kBoxY = 0.42f;
    RectTransform boxRect = RectTransform::At({0.5f, kBoxY}, {900, 1080});
    boxRect.offsetMin.y += kPast * (1 - 2 * kBoxY);
    boxRect.offsetMax.y += kPast * (1 - 2 * kBoxY);
    GameObject& p = kit::Panel(e, "BonusBox", dim, boxRect, {0.1f, 0.13f, 0.3f, 1}).gameObject();
    TitleLabel(e, "BonusTitle", p, {0.5f, 0.89f}, {820, 120}, "bonus.title", 78, {1, 0.85f, 0.35f, 1});
    TitleLabel(e, "BonusOffer", p, {0.5f, 0.75f}, {820, 150}, "bonus.offer", 46);
    auto& amount = kit::Label(e, "BonusText", p, RectTransform::At({0.5f, 0.57f}, {820, 170}), "1,000", 130,
                              TextAlign::Center, {1, 0.9f, 0.4f, 1});
    TitleLabel(e, "BonusCoins", p, {0.5f, 0.45f}, {820, 80}, "bonus.coins", 52, {1, 0.9f, 0.4f, 1});

    auto& video =
        TitleButton(e, "VideoButton", p, {0.5f, 0.28f}, {680, 150}, "bonus.video", {0.9f, 0.45f, 0.2f, 1}, 60);
    auto& bonus = video.gameObject().AddComponent<GetBonus>();
    bonus.myButton = &video;
    bonus.bonusText = &amount;
    kit::OnClick(video, bonus, &GetBonus::ShowRewardedVideo);

    auto& skip =
        TitleButton(e, "NoThanksButton", p, {0.5f, 0.1f}, {560, 132}, "bonus.skip", {0.3f, 0.35f, 0.5f, 1}, 48);
    skip.onClick = [&e] {
        SeManager::Instance()->SettingPlaySE();
        e.LoadScene(SceneNames::Menu);
    };
    play.bonusPanel = ObjectRef(dim);
}

void SettingPanel(Engine& e, GameObject& safe, Setting& setting)
{
    // As wide as the safe area less a margin, so side cut-outs narrow its rows rather than hide their ends.
    auto& panel = kit::Panel(e, "SettingPanel", safe, Band(0.56f, kPanelHeight, 50), {0.1f, 0.13f, 0.3f, 0.96f});
    GameObject& p = panel.gameObject();
    TitleLabel(e, "SettingTitle", p, {0.5f, 0.95f}, {900, 100}, "settings.title", 70, {1, 0.85f, 0.35f, 1});
    TitleLabel(e, "LanguageLabel", p, {0.5f, 0.885f}, {900, 70}, "settings.language", 44, {0.75f, 0.85f, 1, 1});

    auto& groupObject = kit::UiObject(e, "LanguageToggles", p, RectTransform{});
    auto& group = groupObject.AddComponent<ToggleGroup>();
    Toggle** fields[] = {&setting.toggle,  &setting.toggle1, &setting.toggle2, &setting.toggle3,
                         &setting.toggle4, &setting.toggle5, &setting.toggle6, &setting.toggle7};
    for (size_t i = 0; i < std::size(kLanguages); ++i) {
        // Rows a finger high, edge to edge, top down from under the heading.
        const Vector2 anchor{i % 2 == 0 ? 0.27f : 0.73f,
                             (1240 - kRow * (0.5f + static_cast<float>(i / 2))) / kPanelHeight};
        // Each in its half of the panel.
        RectTransform half = RectTransform::At(anchor, {0, kRow});
        half.anchorMin.x = i % 2 == 0 ? 0 : 0.5f;
        half.anchorMax.x = i % 2 == 0 ? 0.5f : 1;
        half.offsetMin.x = 25;
        half.offsetMax.x = -25;
        auto& o = kit::UiObject(e, "Toggle" + std::string(kLanguages[i].code), groupObject, half);
        auto& toggle = o.AddComponent<Toggle>();
        toggle.SetGroup(&group);
        *fields[i] = &toggle;
        // From just after the mark to the code, however wide the half.
        RectTransform name = Band(0.5f, 90, 0);
        name.offsetMin.x = 90;
        name.offsetMax.x = -20;
        kit::Label(e, "Name", o, name, std::string(kLanguages[i].name), 46, TextAlign::Left);
        kit::Label(e, "Local", o, RectTransform::At({0.93f, 0.5f}, {60, 50}), std::string(kLanguages[i].code), 26,
                   TextAlign::Right, {0.6f, 0.68f, 0.85f, 1});
    }

    for (const auto& [group_, id, y] : {std::tuple{AudioGroup::Music, "settings.music", 574 / kPanelHeight},
                                        std::tuple{AudioGroup::Effects, "settings.effects", 370 / kPanelHeight}}) {
        const std::string name = group_ == AudioGroup::Music ? "MusicVolume" : "EffectsVolume";
        kit::Localize(
            kit::Label(e, name + "Label", p, Band(y + 102 / kPanelHeight, 64, kRowMargin), "", 42, TextAlign::Left),
            id);
        auto& sliderObject = kit::UiObject(e, name, p, Band(y, kRow, kRowMargin));
        auto& slider = sliderObject.AddComponent<Slider>();
        slider.SetRange(0, 100);
        auto& volume = sliderObject.AddComponent<VolumeSlider>();
        volume.slider = &slider;
        volume.group = group_;
    }

    SettingToggle(e, p, Keys::LeftHanded, 0, 234 / kPanelHeight, "settings.lefthand");
    SettingToggle(e, p, Keys::Vibration, 1, 98 / kPanelHeight, "settings.vibration");
    if (kit::RightToLeft(e))
        kit::MirrorForRightToLeft(p); // its rows read from the right, each mark after its label
    setting.settingPanel = ObjectRef(p);

    auto& confirm =
        TitleButton(e, "ConfirmButton", safe, {0.5f, 0.07f}, {560, 140}, "settings.ok", {0.2f, 0.6f, 0.35f, 1}, 60);
    auto& local = kit::OnClick<LocalToggle>(confirm);
    local.toggleGroup = &group;
    setting.titleBtn = ObjectRef(confirm.gameObject());
    confirm.gameObject().SetActive(false);
    p.SetActive(false);
}

} // namespace

void BuildTitleScene(Engine& e)
{
    kit::EnsureServices(e);
    e.CreateObject("Music").AddComponent<SceneMusic>(SceneMusic::Piece::Title);
    GameObject& logo = BrickLogo(e);

    GameObject& canvas = kit::Canvas(e);
    GameObject& safe = kit::UiObject(e, "SafeArea", canvas, RectTransform{});
    safe.AddComponent<SafeAreaCanvas>();

    auto& strip =
        kit::Panel(e, "panel", safe, RectTransform::At({0.5f, 0.565f}, {1080, 120}), {0.05f, 0.06f, 0.16f, 0.7f});
    TitleLabel(e, "Tagline", strip.gameObject(), {0.5f, 0.5f}, {1000, 100}, "title.tagline", 44, {0.85f, 0.9f, 1, 1});

    auto& playButton =
        TitleButton(e, "PlayButton", safe, {0.5f, 0.4f}, {640, 190}, "title.play", {0.2f, 0.65f, 0.35f, 1}, 86);
    auto& play = kit::OnClick<PlayButton>(playButton);
    play.myButton = &playButton;
    play.gameId = BuildConfig::kAdGameId;
    play._testMode = BuildConfig::kAdTestMode;

    auto& loading =
        TitleLabel(e, "LoadingText", safe, {0.5f, 0.31f}, {800, 70}, "title.loading", 44, {0.8f, 0.85f, 1, 1});
    play.textLoding = ObjectRef(loading.gameObject());

    auto& settingsButton =
        TitleButton(e, "SettingButton", safe, {0.5f, 0.23f}, {480, 132}, "title.settings", {0.3f, 0.4f, 0.7f, 1}, 52);
    auto& setting = kit::OnClick<Setting>(settingsButton);
    play.settingBtn = ObjectRef(settingsButton.gameObject());

    auto& offline =
        TitleLabel(e, "NetText", safe, {0.5f, 0.12f}, {1000, 150}, "title.offline", 42, {1, 0.75f, 0.45f, 1});
    play.Text = ObjectRef(offline.gameObject());

    BonusPanel(e, safe, play);
    SettingPanel(e, safe, setting);
    setting.title = ObjectRef(logo);
    setting.playBtn = ObjectRef(playButton.gameObject());
    setting.panel = ObjectRef(strip.gameObject());
    setting.netText = ObjectRef(offline.gameObject());
    setting.settingBtn = ObjectRef(settingsButton.gameObject());
}
