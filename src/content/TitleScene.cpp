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
#include "title/TitleIdle.h"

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
/// a ball bouncing on a paddle: the title artwork, idling (TitleIdle).
GameObject& BrickLogo(Engine& e)
{
    auto& logo = e.CreateObject("title");
    auto& idle = logo.AddComponent<TitleIdle>();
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
    for (int line = 0; line < 2; ++line) {
        const auto& [word, top, from, to] = lines[line];
        const int columns = 5 * 3 + 4;
        const float left = -cell * (columns - 1) / 2.0f;
        for (int letter = 0; letter < 5; ++letter) {
            const Glyph& g = GlyphOf(word[letter]);
            const float t = letter / 4.0f;
            const Color c{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, 1};
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col) {
                    if (g.rows[static_cast<size_t>(row)][col] != 'X')
                        continue;
                    auto& block = e.CreateObject("LogoBlock", &logo);
                    block.transform().SetPosition(
                        {left + cell * static_cast<float>(letter * 4 + col), top - cell * row, 0});
                    auto& r = block.AddComponent<Renderer>("block", c);
                    r.size = {cell * 0.92f, cell * 0.92f, 0.5f};
                    idle.AddLetterBlock(block, line, letter);
                }
        }
    }
    // Just above the tagline's strip, so the ball has the gap up to the lower word to bounce in.
    auto& paddle = e.CreateObject("LogoPaddle", &logo);
    paddle.transform().SetPosition({0, 2.85f, 0});
    paddle.AddComponent<Renderer>("paddle", Color{0.3f, 0.85f, 0.95f, 1}).size = {2.2f, 0.4f, 0.6f};
    auto& ball = e.CreateObject("LogoBall", &logo);
    ball.transform().SetPosition({0, 3.3f, 0});
    ball.AddComponent<Renderer>("ball", Color{0.95f, 0.95f, 1, 1}).size = {0.5f, 0.5f, 0.5f};
    idle.ball = ObjectRef(ball);
    idle.paddle = ObjectRef(paddle);
    // Where the ball meets the lower word's bottom row.
    idle.ballTop = lines[1].top - cell * 4 - cell * 0.46f - 0.25f;
    return logo;
}

/// Centred across its parent at height `y`: `size` where there is room, narrower in a narrow safe area.
Button& TitleButton(Engine& e, const std::string& name, GameObject& parent, float y, Vector2 size, const char* textId,
                    Color color, float captionSize)
{
    auto& b = kit::ButtonWithCaption(e, name, parent, RectTransform::Across(y, size, 40), "", color, captionSize);
    kit::Localize(*b.gameObject().FindChild(name + " Text")->GetComponent<Text>(), textId);
    return b;
}

Text& TitleLabel(Engine& e, const std::string& name, GameObject& parent, float y, Vector2 size, const char* textId,
                 float fontSize, Color color = {1, 1, 1, 1}, TextAlign align = TextAlign::Center)
{
    return kit::Localize(kit::Label(e, name, parent, RectTransform::Across(y, size, 40), "", fontSize, align, color),
                         textId);
}

/// The settings panel's height where it has room, and one row of it: a fingertip (44 px on a 360-px-wide phone).
constexpr float kPanelHeight = 1440;
constexpr float kRow = 132, kRowMargin = 60;
/// The OK button under the panel: its height and where its middle sits, a fraction of the safe area.
constexpr float kConfirmHeight = 140, kConfirmY = 0.07f;

/// A band across `parent`, `margin` in from either side, `from` (its top or bottom edge) to `from + height`
/// in from the parent's top (`fromTop`) or bottom: the settings' sections hold to the panel's two ends, and
/// a short panel closes the gap between them.
RectTransform EdgeBand(bool fromTop, float from, float height, float margin)
{
    RectTransform r;
    r.anchorMin = {0, fromTop ? 1.0f : 0.0f};
    r.anchorMax = r.anchorMin;
    r.anchorMax.x = 1;
    r.offsetMin = {margin, fromTop ? -from - height : from};
    r.offsetMax = {-margin, fromTop ? -from : from + height};
    return r;
}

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

/// Where a switch's row goes: across the panel, or one half of it beside a sibling.
enum class RowPart
{
    Whole,
    LeftHalf,
    RightHalf
};

void SettingToggle(Engine& e, GameObject& panel, const char* key, int fallback, float bottom, const char* textId,
                   RowPart part = RowPart::Whole)
{
    RectTransform row = EdgeBand(false, bottom, kRow, kRowMargin);
    if (part == RowPart::LeftHalf) {
        row.anchorMax.x = 0.5f;
        row.offsetMax.x = -10;
    } else if (part == RowPart::RightHalf) {
        row.anchorMin.x = 0.5f;
        row.offsetMin.x = 10;
    }
    auto& object = kit::UiObject(e, key, panel, row);
    auto& toggle = object.AddComponent<Toggle>();
    toggle.SetIsOn(SaveStore::ReadInt(key, fallback) == 1);
    toggle.onValueChanged = [key](bool on) { SaveStore::WriteInt(key, on ? 1 : 0); };
    RectTransform label = Band(0.5f, 90, 0);
    label.offsetMin.x = part == RowPart::Whole ? 123 : 100; // after the box
    label.offsetMax.x = part == RowPart::Whole ? -37 : -8;
    kit::Localize(
        kit::Label(e, std::string(key) + "Label", object, label, "", part == RowPart::Whole ? 44 : 38, TextAlign::Left),
        textId);
}

void BonusPanel(Engine& e, GameObject& safe, PlayButton& play)
{
    // Opaque: the tagline's strip stays on view under it.
    auto& panel =
        kit::Panel(e, "BonusPanel", safe, RectTransform::Across(0.42f, {900, 1080}, 30), {0.1f, 0.13f, 0.3f, 1});
    GameObject& p = panel.gameObject();
    TitleLabel(e, "BonusTitle", p, 0.89f, {820, 120}, "bonus.title", 78, {1, 0.85f, 0.35f, 1});
    TitleLabel(e, "BonusOffer", p, 0.75f, {820, 150}, "bonus.offer", 46);
    auto& amount = kit::Label(e, "BonusText", p, RectTransform::Across(0.57f, {820, 170}, 40), "1,000", 130,
                              TextAlign::Center, {1, 0.9f, 0.4f, 1});
    TitleLabel(e, "BonusCoins", p, 0.45f, {820, 80}, "bonus.coins", 52, {1, 0.9f, 0.4f, 1});

    auto& video = TitleButton(e, "VideoButton", p, 0.28f, {680, 150}, "bonus.video", {0.9f, 0.45f, 0.2f, 1}, 60);
    auto& bonus = video.gameObject().AddComponent<GetBonus>();
    bonus.myButton = &video;
    bonus.bonusText = &amount;
    kit::OnClick(video, bonus, &GetBonus::ShowRewardedVideo);

    auto& skip = TitleButton(e, "NoThanksButton", p, 0.1f, {560, 132}, "bonus.skip", {0.3f, 0.35f, 0.5f, 1}, 48);
    skip.onClick = [&e] {
        SeManager::Instance()->SettingPlaySE();
        e.LoadScene(SceneNames::Menu);
    };
    play.bonusPanel = ObjectRef(p);
}

void SettingPanel(Engine& e, GameObject& safe, Setting& setting)
{
    // As wide as the safe area less a margin, so side cut-outs narrow its rows rather than hide their ends;
    // from above the OK button to the top, at most its full height, so short ones close it up.
    RectTransform area = Band(0.5f, 0, 50);
    area.anchorMin.y = kConfirmY;
    area.anchorMax.y = 1;
    area.offsetMin.y = kConfirmHeight / 2 + 16;
    area.offsetMax.y = -16;
    area.maxSize.y = kPanelHeight;
    auto& panel = kit::Panel(e, "SettingPanel", safe, area, {0.1f, 0.13f, 0.3f, 0.96f});
    GameObject& p = panel.gameObject();
    kit::Localize(
        kit::Label(e, "SettingTitle", p, EdgeBand(true, 8, 88, 30), "", 70, TextAlign::Center, {1, 0.85f, 0.35f, 1}),
        "settings.title");
    kit::Localize(
        kit::Label(e, "LanguageLabel", p, EdgeBand(true, 96, 56, 30), "", 44, TextAlign::Center, {0.75f, 0.85f, 1, 1}),
        "settings.language");

    auto& groupObject = kit::UiObject(e, "LanguageToggles", p, RectTransform{});
    auto& group = groupObject.AddComponent<ToggleGroup>();
    Toggle** fields[] = {&setting.toggle,  &setting.toggle1, &setting.toggle2, &setting.toggle3,
                         &setting.toggle4, &setting.toggle5, &setting.toggle6, &setting.toggle7};
    for (size_t i = 0; i < std::size(kLanguages); ++i) {
        // Rows a finger high, edge to edge, top down from under the heading, each in its half of the panel.
        RectTransform half = EdgeBand(true, 152 + kRow * static_cast<float>(i / 2), kRow, 0);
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

    // From the bottom up: each slider with its caption over it, then the two switches.
    for (const auto& [group_, id, bottom] : {std::tuple{AudioGroup::Music, "settings.music", 470.0f},
                                             std::tuple{AudioGroup::Effects, "settings.effects", 282.0f}}) {
        const std::string name = group_ == AudioGroup::Music ? "MusicVolume" : "EffectsVolume";
        kit::Localize(
            kit::Label(e, name + "Label", p, EdgeBand(false, bottom + kRow, 52, kRowMargin), "", 42, TextAlign::Left),
            id);
        auto& sliderObject = kit::UiObject(e, name, p, EdgeBand(false, bottom, kRow, kRowMargin));
        auto& slider = sliderObject.AddComponent<Slider>();
        slider.SetRange(0, 100);
        auto& volume = sliderObject.AddComponent<VolumeSlider>();
        volume.slider = &slider;
        volume.group = group_;
    }

    SettingToggle(e, p, Keys::LeftHanded, 0, 142, "settings.lefthand");
    SettingToggle(e, p, Keys::Vibration, 1, 8, "settings.vibration", RowPart::LeftHalf);
    SettingToggle(e, p, Keys::ScreenShake, 1, 8, "settings.shake", RowPart::RightHalf);
    if (kit::RightToLeft(e))
        kit::MirrorForRightToLeft(p); // its rows read from the right, each mark after its label
    setting.settingPanel = ObjectRef(p);

    auto& confirm = TitleButton(e, "ConfirmButton", safe, kConfirmY, {560, kConfirmHeight}, "settings.ok",
                                {0.2f, 0.6f, 0.35f, 1}, 60);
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
        kit::Panel(e, "panel", safe, RectTransform::Across(0.535f, {1080, 120}, 0), {0.05f, 0.06f, 0.16f, 0.7f});
    TitleLabel(e, "Tagline", strip.gameObject(), 0.5f, {1000, 100}, "title.tagline", 44, {0.85f, 0.9f, 1, 1});

    auto& playButton = TitleButton(e, "PlayButton", safe, 0.4f, {640, 190}, "title.play", {0.2f, 0.65f, 0.35f, 1}, 86);
    auto& play = kit::OnClick<PlayButton>(playButton);
    play.myButton = &playButton;
    play.gameId = BuildConfig::kAdGameId;
    play._testMode = BuildConfig::kAdTestMode;

    auto& loading = TitleLabel(e, "LoadingText", safe, 0.31f, {800, 70}, "title.loading", 44, {0.8f, 0.85f, 1, 1});
    play.textLoding = ObjectRef(loading.gameObject());

    auto& settingsButton =
        TitleButton(e, "SettingButton", safe, 0.23f, {480, 132}, "title.settings", {0.3f, 0.4f, 0.7f, 1}, 52);
    auto& setting = kit::OnClick<Setting>(settingsButton);
    play.settingBtn = ObjectRef(settingsButton.gameObject());

    auto& offline = TitleLabel(e, "NetText", safe, 0.12f, {1000, 150}, "title.offline", 42, {1, 0.75f, 0.45f, 1});
    play.Text = ObjectRef(offline.gameObject());

    BonusPanel(e, safe, play);
    SettingPanel(e, safe, setting);
    setting.title = ObjectRef(logo);
    setting.playBtn = ObjectRef(playButton.gameObject());
    setting.panel = ObjectRef(strip.gameObject());
    setting.netText = ObjectRef(offline.gameObject());
    setting.settingBtn = ObjectRef(settingsButton.gameObject());
}
