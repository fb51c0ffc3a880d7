/*
 * Drives the title's settings panel through the game harness and checks what a choice does to the
 * stored keys, the labels and the mixer. A language test sets the device language, opens the
 * panel, switches a toggle and confirms, which loads the title again in the chosen language. One
 * numbering ties these tests together: a toggle's place in the list, the number stored under Lan
 * and the TextColumn value are the same. A restart is played by reading keys from one harness and
 * giving them to a second as its store.
 */
#include "content/TextTable.h"
#include "harness/GameHarness.h"
#include "store/Keys.h"

#include "engine/UiLayout.h"

#include <gtest/gtest.h>

namespace {

// The order matters: a toggle's index here is the number expected under Lan and the text column
// expected on the title. ToggleEn is 1 and ToggleKo is 4, so a new language must take the same
// place in all three.
const char* kToggles[] = {"ToggleJa", "ToggleEn", "ToggleRu", "ToggleCn",
                          "ToggleKo", "ToggleSp", "ToggleAr", "TogglePo"};

// Takes the expected caption from the game's own table, so rewording a text does not break the
// tests.
std::string PlayCaption(TextColumn column)
{
    return TextFor(TextTable::Game().Get("title.play"), column);
}

/// The title on a device in `language`, its settings panel open.
void OpenSettings(GameHarness& game, const char* language)
{
    // The device language is set before the scene loads, so the title already starts with it. One
    // frame runs after the load and one after the click, before a test looks at the result.
    game.device.language = language;
    game.engine().LoadSceneNow("title");
    game.RunFrames(1);
    game.Click("SettingButton");
    game.RunFrames(1);
}

/// Names of the language toggles that are on.
std::vector<std::string> On(const GameHarness& game)
{
    // Returns a list rather than one name, so that no toggle on and two toggles on both show up in
    // a comparison.
    std::vector<std::string> on;
    for (const char* name : kToggles)
        if (game.Component<Toggle>(name).isOn())
            on.push_back(name);
    return on;
}

void Confirm(GameHarness& game)
{
    game.Click("ConfirmButton");
    game.RunFrames(2); // the title loads again and its labels start
    // A failed assertion here leaves only this helper; the calling test still runs on.
    ASSERT_EQ(game.engine().activeScene(), "title");
}

TEST(Setting, OpeningSwapsTheTitleForThePanel)
{
    GameHarness game{{.scene = "title"}};
    OpenSettings(game, "en");
    for (const char* hidden : {"title", "panel", "NetText", "PlayButton", "SettingButton"})
        EXPECT_EQ(game.Find(hidden), nullptr) << hidden;
    for (const char* shown : {"SettingPanel", "ConfirmButton"})
        EXPECT_NE(game.Find(shown), nullptr) << shown;
}

TEST(Setting, AFrenchDeviceShowsOtherPreselectsEnglishAndConfirmingStoresIt)
{
    GameHarness game{{.scene = "title", .store = {{Keys::PlayerLife, 3}}}};
    // Sets these four to 1 so that the reset to 0 on confirming can be seen. PlayerLife keeps its
    // 3, which shows that confirming does not wipe the whole save.
    for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::ClearStageNon, Keys::Meteo})
        game.Write(key, 1);
    OpenSettings(game, "fr-FR");
    EXPECT_EQ(game.Label("PlayButton Text"), PlayCaption(TextColumn::Other));
    EXPECT_EQ(On(game), std::vector<std::string>{"ToggleEn"});
    EXPECT_EQ(game.Read(Keys::TestLan), 0);
    // Counted after the panel is open, so only the confirming click can make the difference of
    // one.
    const int clicks = game.SoundCount("btnSound");
    Confirm(game);
    EXPECT_EQ(game.SoundCount("btnSound"), clicks + 1);
    EXPECT_EQ(game.Read(Keys::TestLan), 1);
    // The default of -1 tells a stored number from a key that was never written.
    EXPECT_EQ(game.Read(Keys::Lan, -1), 1);
    EXPECT_EQ(game.Label("PlayButton Text"), PlayCaption(TextColumn::En));
    EXPECT_TRUE(game.Logged("toggle:ToggleEn"));
    for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::ClearStageNon, Keys::Meteo})
        EXPECT_EQ(game.Read(key, -1), 0) << key;
    EXPECT_EQ(game.Read(Keys::PlayerLife), 3);
}

TEST(Setting, DeviceLanguagesPreselectTheirToggle)
{
    // Only the traditional script leads to ToggleCn; zh-Hans and a bare zh fall back to English.
    // Regions such as EG or BR do not hinder the match.
    const std::pair<const char*, const char*> cases[] = {
        {"ja-JP", "ToggleJa"}, {"zh-Hant-TW", "ToggleCn"}, {"zh-Hans-CN", "ToggleEn"},
        {"zh", "ToggleEn"},    {"ar-EG", "ToggleAr"},      {"pt-BR", "TogglePo"},
    };
    for (const auto& [language, toggle] : cases) {
        GameHarness game{{.scene = "title"}};
        OpenSettings(game, language);
        EXPECT_EQ(On(game), std::vector<std::string>{toggle}) << language;
    }
}

TEST(Setting, JapaneseIsStoredAsJaAndShownFromTheJpTexts)
{
    GameHarness game{{.scene = "title"}};
    OpenSettings(game, "en");
    game.Component<Toggle>("ToggleJa").SetIsOn(true);
    EXPECT_EQ(On(game), std::vector<std::string>{"ToggleJa"}); // the group lets one be on
    Confirm(game);
    EXPECT_EQ(game.Read(Keys::Lan, -1), 0);
    EXPECT_EQ(game.Label("PlayButton Text"), PlayCaption(TextColumn::Jp));
    // Opening again pre-selects the stored language, whatever the device says.
    game.device.language = "ko";
    game.Click("SettingButton");
    game.RunFrames(1);
    EXPECT_EQ(On(game), std::vector<std::string>{"ToggleJa"});
}

TEST(Setting, AStoredIndexOutsideTheTableChangesNoTextAndPreselectsNothing)
{
    // TestLan 1 marks a language as already chosen, so the stored 9 counts and the device's "ja"
    // does not. The toggles cover 0 to 7, so 9 selects none.
    GameHarness game{{.scene = "title", .store = {{Keys::TestLan, 1}, {Keys::Lan, 9}}}};
    OpenSettings(game, "ja");
    EXPECT_EQ(game.Label("PlayButton Text"), PlayCaption(TextColumn::En)); // the scene's own text
    EXPECT_TRUE(On(game).empty());
}

TEST(LocalToggle, AToggleWithoutAKnownCodeChangesNoKey)
{
    GameHarness game{{.scene = "title", .store = {{Keys::TestLan, 1}, {Keys::Lan, 4}}}};
    OpenSettings(game, "en");
    // The toggle takes its language code from the text of its "Local" child. "Fr" is no known
    // code, so switching it on and confirming must leave the stored 4, Korean, as it was.
    game.Get("ToggleRu").FindChild("Local")->GetComponent<Text>()->SetText("Fr");
    game.Component<Toggle>("ToggleRu").SetIsOn(true);
    Confirm(game);
    EXPECT_EQ(game.Read(Keys::Lan), 4);
    EXPECT_EQ(game.Label("PlayButton Text"), PlayCaption(TextColumn::Ko));
}

TEST(LocalToggle, EveryToggleStoresItsOwnIndex)
{
    for (int index = 0; index < 8; ++index) {
        // A fresh harness for each index, so no choice carries over from the round before.
        GameHarness game{{.scene = "title"}};
        OpenSettings(game, "en");
        game.Component<Toggle>(kToggles[index]).SetIsOn(true);
        Confirm(game);
        EXPECT_EQ(game.Read(Keys::Lan, -1), index);
        EXPECT_EQ(game.Label("PlayButton Text"), PlayCaption(static_cast<TextColumn>(index))) << index;
    }
}

TEST(Setting, VolumesReachTheMixerAtOnceAndSurviveARestart)
{
    std::vector<std::pair<std::string, int>> saved;
    {
        GameHarness game{{.scene = "title"}};
        OpenSettings(game, "en");
        EXPECT_EQ(game.Component<Slider>("MusicVolume").value(), 100);
        EXPECT_FLOAT_EQ(game.audio.GroupVolume(AudioGroup::Music), 1.0f);
        // The slider is let go between whole steps: 40.2 is stored as 40, and the mixer gets 0.4,
        // not 0.402.
        game.DragSlider("MusicVolume", 40.2f);
        game.DragSlider("EffectsVolume", 0);
        game.RunFrames(1);
        EXPECT_FLOAT_EQ(game.audio.GroupVolume(AudioGroup::Music), 0.4f);
        EXPECT_FLOAT_EQ(game.audio.GroupVolume(AudioGroup::Effects), 0.0f);
        // Read while the first harness still lives; `saved` stands outside the block so that the
        // second run can start from it.
        saved = {{Keys::MusicVolume, game.Read(Keys::MusicVolume, -1)},
                 {Keys::EffectsVolume, game.Read(Keys::EffectsVolume, -1)}};
    }
    EXPECT_EQ(saved[0].second, 40);
    EXPECT_EQ(saved[1].second, 0);
    // A new run on the same save starts at the stored volumes, before any panel opens.
    GameHarness game{{.scene = "Play", .stage = 3, .store = saved}};
    EXPECT_FLOAT_EQ(game.audio.GroupVolume(AudioGroup::Music), 0.4f);
    EXPECT_FLOAT_EQ(game.audio.GroupVolume(AudioGroup::Effects), 0.0f);
}

TEST(Setting, LeftHandedMirrorsTheItemButtonToTheLeft)
{
    std::vector<std::pair<std::string, int>> saved;
    {
        GameHarness game{{.scene = "title"}};
        OpenSettings(game, "en");
        auto& left = game.Component<Toggle>("LeftHanded");
        EXPECT_FALSE(left.isOn());
        left.SetIsOn(true);
        saved = {{Keys::LeftHanded, game.Read(Keys::LeftHanded)}};
    }
    for (bool leftHanded : {false, true}) {
        // The first round starts with an empty store, the default right-handed layout; the second
        // uses what the toggle really stored.
        GameHarness game{{.scene = "Play", .stage = 1, .store = leftHanded ? saved : decltype(saved){}}};
        const auto& r = game.Component<RectTransform>("Item_Button");
        // The button keeps its size and its distance from the nearer edge.
        EXPECT_EQ(r.anchorMin.x, leftHanded ? 0.0f : 1.0f);
        EXPECT_EQ(r.offsetMax.x - r.offsetMin.x, 272);
        // Offsets count from the anchored edge. On the left the button runs from 48 to 320, on the
        // right from -320 to -48, so the gap is 48 and the width 272 either way.
        EXPECT_EQ(leftHanded ? r.offsetMin.x : -r.offsetMax.x, 48);
    }
}

TEST(Setting, ScreenShakeSitsBesideVibrationAndIsStoredClampedLikeIt)
{
    GameHarness game{{.scene = "title", .store = {{Keys::ScreenShake, 9}}}};
    OpenSettings(game, "en");
    auto& shake = game.Component<Toggle>("ScreenShake");
    EXPECT_TRUE(shake.isOn()) << "9 reads as 1: on";
    shake.SetIsOn(false);
    EXPECT_EQ(game.Read(Keys::ScreenShake), 0);
    EXPECT_EQ(game.Read(Keys::Vibration, 1), 1) << "its own key, not the buzz's";

    // Builds the layout to compare real rectangles: equal y means one row, and a's right edge must
    // not pass b's left.
    UiLayout layout;
    layout.Build(game.engine());
    const Rect a = layout.Find(game.Get("Vibration").handle())->rect;
    const Rect b = layout.Find(game.Get("ScreenShake").handle())->rect;
    EXPECT_FLOAT_EQ(a.y, b.y) << "one row";
    EXPECT_LE(a.x + a.width, b.x) << "side by side";
    EXPECT_EQ(game.Label("ScreenShakeLabel"), "Screen shake");
}

TEST(Setting, AStoredVolumeOutsideItsRangeReadsAsTheNearestEnd)
{
    // 250 is taken as 100 and gives 1.0; -5 is taken as 0.
    GameHarness game{{.scene = "title", .store = {{Keys::MusicVolume, 250}, {Keys::EffectsVolume, -5}}}};
    EXPECT_FLOAT_EQ(game.audio.GroupVolume(AudioGroup::Music), 1.0f);
    EXPECT_FLOAT_EQ(game.audio.GroupVolume(AudioGroup::Effects), 0.0f);
}

} // namespace
