// Every translated text as a player meets it: drawn with glyphs the chosen
// face has, and inside its label's box at the canvas's own size.
#include "app/TextRenderer.h"
#include "content/Scenes.h"
#include "content/TextTable.h"
#include "content/TitleContent.h"
#include "menu/ShopRowNote.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Ui.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "title/LocalizeText.h"
#include "vocab/ItemKinds.h"
#include "vocab/TextLanguage.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const char* const kColumns[] = {"Jp", "En", "Ru", "Cn", "Ko", "Sp", "Ar", "Po", "Other"};

class TranslatedTexts : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TTF_Init();
        text_ = new TextRenderer;
        std::string error;
        opened_ = text_->Open({}, &error);
        if (!opened_)
            openError_ = error;
    }
    static void TearDownTestSuite()
    {
        delete text_;
        text_ = nullptr;
        TTF_Quit();
    }
    void SetUp() override { ASSERT_TRUE(opened_) << openError_; }

    static inline TextRenderer* text_ = nullptr;
    static inline bool opened_ = false;
    static inline std::string openError_;
};

TEST_F(TranslatedTexts, EveryStringOfTheTableHasItsGlyphs)
{
    int checked = 0;
    auto check = [&](const std::string& where, const std::string& s) {
        const std::u32string missing = text_->MissingGlyphs(s);
        EXPECT_TRUE(missing.empty()) << where << ": no glyph for \"" << EncodeUtf8(missing) << "\" in \"" << s << "\"";
        ++checked;
    };
    // Each column as its own language draws it; the toggles' names in every language.
    for (int c = 0; c < kTextColumns; ++c) {
        text_->SetLanguage(static_cast<TextColumn>(c));
        for (const auto& [id, texts] : TextTable::Game().rows())
            check(id + " " + kColumns[c], texts[static_cast<size_t>(c)]);
        for (const LanguageEntry& l : kLanguages)
            check(std::string(kColumns[c]) + " language toggle " + std::string(l.code), std::string(l.name));
    }
    text_->SetLanguage(std::nullopt);
    EXPECT_GT(checked, 9 * 20); // the table was read
    // The check sees a blank: a private-use character no face draws.
    EXPECT_EQ(text_->MissingGlyphs("OK \xEE\x80\x80"), U"\uE000");
}

/// Where an interface element sits on the 1080 x 1920 canvas, shown or not.
Rect CanvasRect(const GameObject& o)
{
    Rect parent{0, 0, 1080, 1920};
    if (o.parent() && o.parent()->GetComponent<RectTransform>())
        parent = CanvasRect(*o.parent());
    const auto* r = o.GetComponent<RectTransform>();
    if (!r)
        return parent;
    return r->Place(parent);
}

/// The menu laid out on a 1080 x 1920 screen with these cut-outs (left, top, right, bottom, in its pixels).
class MenuOnScreen
{
public:
    explicit MenuOnScreen(const std::array<float, 4>& insets) : store_(SaveStore::InMemory())
    {
        SaveStore::SetCurrent(store_.get());
        const auto [l, t, r, b] = insets;
        device_.safeArea = {l, b, 1080 - l - r, 1920 - t - b};
        engine_ = std::make_unique<Engine>(Platform{&audio_, &device_, &ads_, &analytics_});
        RegisterGameScenes(*engine_);
        engine_->LoadSceneNow("menu");
    }
    ~MenuOnScreen()
    {
        engine_.reset();
        analytics_.Join();
        SaveStore::SetCurrent(nullptr);
    }
    const GameObject& Find(const std::string& name) const
    {
        const GameObject* o = engine_->FindAny(name);
        if (!o)
            throw std::runtime_error("no " + name + " in the menu");
        return *o;
    }

private:
    std::unique_ptr<SaveStore> store_;
    RecordingAudio audio_;
    ScriptedDevice device_;
    ScriptedAdvertising ads_;
    RecordingAnalytics analytics_;
    std::unique_ptr<Engine> engine_;
};

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

/// A label's text as the interface lays it out in its box, on a screen `scale` times the canvas.
TextRenderer::Fit FitAt(TextRenderer& text, const std::string& shown, const GameObject& o, float scale)
{
    const Text& label = *o.GetComponent<Text>();
    const Rect r = CanvasRect(o);
    return text.Measure(shown, static_cast<int>(std::lround(label.fontSize * scale)), static_cast<int>(r.width * scale),
                        static_cast<int>(r.height * scale * 1.25f), label.oneLine);
}

/// The cut-outs the menu is tried with: none, a phone's usual ones, and ones far wider than any phone's.
const std::array<float, 4> kInsets[] = {
    {0, 0, 0, 0}, {60, 0, 60, 0}, {0, 88, 0, 68}, {90, 90, 90, 90}, {200, 0, 200, 0}};
bool Everyday(const std::array<float, 4>& insets)
{
    return insets[0] <= 60 && insets[2] <= 60;
}
const float kScales[] = {1.0f, 0.5f}; // 1080 x 1920 and 540 x 960

TEST_F(TranslatedTexts, EveryTranslatedLabelFitsItsBoxInEveryLanguage)
{
    auto store = SaveStore::InMemory();
    SaveStore::SetCurrent(store.get());
    const struct
    {
        const char* scene;
        int stage;
    } scenes[] = {{"title", 0}, {"menu", 0}, {"Play", 1}, {"Play", 30}, {"Complete", 0}};
    int labels = 0;
    for (const auto& s : scenes) {
        RecordingAudio audio;
        ScriptedDevice device;
        ScriptedAdvertising ads;
        RecordingAnalytics analytics;
        Engine engine(Platform{&audio, &device, &ads, &analytics});
        RegisterGameScenes(engine);
        if (s.stage)
            SaveStore::WriteInt(Keys::StageLevel, s.stage);
        engine.LoadSceneNow(s.scene);
        for (const GameObject* o : engine.objects()) {
            const auto* localized = o->GetComponent<LocalizeText>();
            const auto* label = o->GetComponent<Text>();
            if (!localized || !label || !o->GetComponent<RectTransform>())
                continue;
            ++labels;
            const Rect r = CanvasRect(*o);
            for (int c = 0; c < kTextColumns; ++c) {
                Text shown = *label;
                shown.SetText(localized->TextOf(static_cast<TextColumn>(c)));
                const std::string text = shown.Shown();
                // The drawn box as the interface draws it: its width, and a little height slack.
                const int px = static_cast<int>(std::lround(label->fontSize));
                EXPECT_TRUE(text_->Fits(text, px, static_cast<int>(r.width), static_cast<int>(r.height * 1.25f)))
                    << s.scene << " " << o->name << " " << kColumns[c] << ": \"" << text << "\" at " << px
                    << " px does not fit " << r.width << " x " << r.height;
            }
        }
        analytics.Join();
    }
    EXPECT_GT(labels, 40);
    SaveStore::SetCurrent(nullptr);
}

/// The texts the shop writes itself, in each language's face: each on one
/// line of the label it goes into, at that label's own size.
TEST_F(TranslatedTexts, TheShopsOwnTextsKeepToOneLine)
{
    auto store = SaveStore::InMemory();
    SaveStore::SetCurrent(store.get());
    RecordingAudio audio;
    ScriptedDevice device;
    ScriptedAdvertising ads;
    RecordingAnalytics analytics;
    Engine engine(Platform{&audio, &device, &ads, &analytics});
    RegisterGameScenes(engine);
    engine.LoadSceneNow("menu");
    auto box = [&](const char* name) {
        const GameObject* o = engine.FindAny(name);
        EXPECT_TRUE(o) << name;
        const Text* t = o ? o->GetComponent<Text>() : nullptr;
        return std::pair{o ? CanvasRect(*o) : Rect{}, t ? static_cast<int>(std::lround(t->fontSize)) : 0};
    };
    const TextTable& table = TextTable::Game();
    const ShopNoteTexts notes{table.Get("shop.owned"), table.Get("boost.next.seconds"), table.Get("boost.next.shots"),
                              table.Get("boost.top.seconds"), table.Get("boost.top.shots")};
    auto oneLine = [&](const std::string& text, const std::pair<Rect, int>& at, const std::string& what) {
        const auto lines = text_->WrapLines(text, at.second, static_cast<int>(at.first.width));
        EXPECT_EQ(lines.size(), 1u) << what << ": \"" << text << "\" at " << at.second << " px in " << at.first.width;
    };
    for (int c = 0; c < kTextColumns; ++c) {
        const auto column = static_cast<TextColumn>(c);
        text_->SetLanguage(column);
        const std::string where = kColumns[c];
        // Fixed by the rules in every language; it must not break in two.
        oneLine("LEVEL UP", box("LongBuyBtn Text"), where + " LEVEL UP");
        for (const ItemKindInfo& item : ItemKinds::All) {
            const auto note = box((std::string(item.shopRow) + " Note").c_str());
            oneLine(ShopNote(item.kind, notes, column, false, 123456, 1), note, where + " owned");
            for (int level = 1; item.levelKey && level <= 10; ++level)
                oneLine(ShopNote(item.kind, notes, column, true, 0, level), note,
                        where + " " + item.shopRow + " level " + std::to_string(level));
            const std::string& name = TextFor(table.Get(item.nameText), column);
            oneLine(FillIn(TextFor(table.Get("shop.toast.bought"), column), {name}), box("ShopToastText"),
                    where + " bought");
            oneLine(FillIn(TextFor(table.Get("shop.toast.levelled"), column), {name, "10"}), box("ShopToastText"),
                    where + " levelled");
        }
    }
    text_->SetLanguage(std::nullopt);
    analytics.Join();
    SaveStore::SetCurrent(nullptr);
}

/// The stage's top rows at their widest (the largest balance and time the game can hold) and the item
/// panel's names, as the interface draws them in a 1080 x 1920 and a 540 x 960 window, with and without
/// side cut-outs: each on one line inside its box, none shrunk out of reading.
TEST_F(TranslatedTexts, TheTopRowsAndTheItemNamesKeepToOneLineInsideTheirBoxes)
{
    auto store = SaveStore::InMemory();
    SaveStore::SetCurrent(store.get());
    SaveStore::WriteInt(Keys::StageLevel, 12);
    constexpr long long kMaxCoins = 2147483647; // the store's largest
    const std::pair<const char*, const char*> widest[] = {
        {"levelText", "LEVEL: 50"}, {"timer", "TIME: 2147483647"}, {"coin", nullptr}, {"lifeText", "LIFE: 99"}};
    const Rect areas[] = {{0, 0, 1080, 1920}, {120, 60, 840, 1770}};
    for (const Rect& area : areas) {
        RecordingAudio audio;
        ScriptedDevice device;
        device.safeArea = area;
        ScriptedAdvertising ads;
        RecordingAnalytics analytics;
        Engine engine(Platform{&audio, &device, &ads, &analytics});
        RegisterGameScenes(engine);
        engine.LoadSceneNow("Play");
        engine.Frame(1.0f / 60); // the safe area applied
        struct Shown
        {
            std::string what, text;
            const GameObject* object;
            Rect box;
        };
        std::vector<std::vector<Shown>> byLanguage(kTextColumns);
        for (int c = 0; c < kTextColumns; ++c) {
            SetGroupSeparator(GroupSeparatorFor(static_cast<TextColumn>(c)));
            for (const auto& [name, text] : widest) {
                const GameObject* o = engine.FindAny(name);
                ASSERT_TRUE(o) << name;
                byLanguage[c].push_back({name, text ? std::string(text) : FormatN0(kMaxCoins), o, CanvasRect(*o)});
            }
            SetGroupSeparator(",");
            for (const ItemKindInfo& item : ItemKinds::All) {
                const GameObject* o = engine.FindAny(std::string(item.useButton) + " Name");
                ASSERT_TRUE(o) << item.useButton;
                Text label = *o->GetComponent<Text>();
                label.SetText(o->GetComponent<LocalizeText>()->TextOf(static_cast<TextColumn>(c)));
                byLanguage[c].push_back({o->name, label.Shown(), o, CanvasRect(*o)});
            }
        }
        for (float scale : {1.0f, 0.5f})
            for (int c = 0; c < kTextColumns; ++c) {
                text_->SetLanguage(static_cast<TextColumn>(c));
                for (const Shown& s : byLanguage[c]) {
                    SCOPED_TRACE(testing::Message() << s.what << " " << kColumns[c] << " \"" << s.text << "\" at scale "
                                                    << scale << " in a safe area " << area.width << " wide");
                    const int px = static_cast<int>(std::lround(s.object->GetComponent<Text>()->fontSize * scale));
                    const int maxW = static_cast<int>(s.box.width * scale);
                    const TextRenderer::Fit fit = FitAt(*text_, s.text, *s.object, scale);
                    EXPECT_EQ(fit.lines, 1);
                    EXPECT_LE(fit.width, maxW);
                    EXPECT_GE(fit.pixelSize, px * 3 / 5);
                    // A phone without side cut-outs shows every name at its full size.
                    if (area.width == 1080 && s.what.ends_with(" Name")) {
                        EXPECT_EQ(fit.pixelSize, px);
                    }
                }
            }
        text_->SetLanguage(std::nullopt);
        analytics.Join();
    }
    SaveStore::SetCurrent(nullptr);
}

/// Item names in the shop's and the owned items' rows, in every language and
/// on any screen: one line, inside the row; at full size on everyday phones.
TEST_F(TranslatedTexts, ItemNamesKeepToOneLineInsideTheirRows)
{
    for (const auto& insets : kInsets) {
        MenuOnScreen menu(insets);
        for (const ItemKindInfo& item : ItemKinds::All) {
            const std::string shopRow = item.shopRow, owned = item.ownedLabel;
            for (const auto& [rowName, labelName] :
                 {std::pair{shopRow, shopRow + " Name"}, std::pair{owned + " Row", owned + " Name"}}) {
                const GameObject& label = menu.Find(labelName);
                EXPECT_TRUE(Inside(CanvasRect(label), CanvasRect(menu.Find(rowName)))) << labelName;
                for (int c = 0; c < kTextColumns; ++c) {
                    text_->SetLanguage(static_cast<TextColumn>(c));
                    const std::string name = TextFor(TextTable::Game().Get(item.nameText), static_cast<TextColumn>(c));
                    for (float scale : kScales) {
                        const Rect r = CanvasRect(label);
                        const auto fit = FitAt(*text_, name, label, scale);
                        const std::string where = labelName + " " + kColumns[c] + " \"" + name + "\" at scale " +
                                                  std::to_string(scale) + " in " + std::to_string(r.width) +
                                                  " with insets " + std::to_string(insets[0]) + "," +
                                                  std::to_string(insets[1]);
                        EXPECT_EQ(fit.lines, 1) << where;
                        EXPECT_LE(fit.width, static_cast<int>(r.width * scale)) << where;
                        if (Everyday(insets)) {
                            EXPECT_EQ(fit.pixelSize, std::lround(label.GetComponent<Text>()->fontSize * scale))
                                << where;
                        }
                    }
                }
            }
        }
    }
    text_->SetLanguage(std::nullopt);
}

/// The largest amount that can arrive, with each language's separators, on
/// one line of its plate; at full size on everyday phones.
TEST_F(TranslatedTexts, TheLargestArrivingAmountFitsItsPlate)
{
    for (const auto& insets : kInsets) {
        MenuOnScreen menu(insets);
        const GameObject& label = menu.Find("CoinGainText");
        EXPECT_TRUE(Inside(CanvasRect(label), CanvasRect(menu.Find("CoinGain"))));
        for (int c = 0; c < kTextColumns; ++c) {
            const auto column = static_cast<TextColumn>(c);
            text_->SetLanguage(column);
            SetGroupSeparator(GroupSeparatorFor(column));
            const std::string amount = "+" + FormatN0(INT_MAX);
            for (float scale : kScales) {
                const auto fit = FitAt(*text_, amount, label, scale);
                const std::string where = std::string(kColumns[c]) + " at scale " + std::to_string(scale) +
                                          " with insets " + std::to_string(insets[0]) + "," + std::to_string(insets[1]);
                EXPECT_EQ(fit.lines, 1) << where;
                EXPECT_LE(fit.width, static_cast<int>(CanvasRect(label).width * scale)) << where;
                if (Everyday(insets)) {
                    EXPECT_EQ(fit.pixelSize, std::lround(label.GetComponent<Text>()->fontSize * scale)) << where;
                }
            }
        }
    }
    SetGroupSeparator(",");
    text_->SetLanguage(std::nullopt);
}

} // namespace
