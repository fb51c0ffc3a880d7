/*
 * Checks which translation a label shows, given the device language and the stored choice. A small
 * scene is registered with one translated label and one that clears itself, and each case loads it
 * in a new harness.
 */
#include "title/LocalizeText.h"

#include "harness/GameHarness.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

// Each text differs, so the label shown tells which column was picked. The first eight follow the
// stored index, from 0 for "ja" to 7 for "po".
const NineTexts kTexts = {"ja", "en", "ru", "cn", "ko", "sp", "ar", "po", "other"};

/// One translated label, one label that starts empty, both with a scene text.
void LabelScene(Engine& e)
{
    e.RegisterScene("labels", [](Engine& engine) {
        auto& label = engine.CreateObject("Label");
        label.AddComponent<Text>("scene text");
        label.AddComponent<LocalizeText>().SetTexts(kTexts);
        auto& empty = engine.CreateObject("Empty");
        // Starts with visible text, so an empty label later shows that ResetText cleared it.
        empty.AddComponent<Text>("placeholder");
        empty.AddComponent<ResetText>();
    });
}

struct LabelCase
{
    const char* device;
    std::vector<std::pair<std::string, int>> store;
    const char* shown;
};

TEST(LocalizeText, LabelsFollowTheChosenOrTheDeviceLanguage)
{
    const LabelCase cases[] = {
        {"fr-FR", {}, "other"},
        {"zh-Hant-TW", {}, "cn"},
        {"zh-Hans-CN", {}, "other"},
        {"ja-JP", {}, "ja"},
        {"ar", {{Keys::Lan, 3}}, "ar"}, // "Lan" counts only once a language was confirmed
        {"fr", {{Keys::TestLan, 1}, {Keys::Lan, 0}}, "ja"},
        {"fr", {{Keys::TestLan, 1}, {Keys::Lan, 7}}, "po"},
        {"fr", {{Keys::TestLan, 1}}, "ja"}, // labels read "Lan" with fallback 0
        {"ja", {{Keys::TestLan, 1}, {Keys::Lan, 8}}, "scene text"},
        {"ja", {{Keys::TestLan, 1}, {Keys::Lan, -1}}, "scene text"},
    };
    for (const auto& c : cases) {
        // No scene is loaded at first, because the device language must be set before the labels
        // start. Stored indexes 8 and -1 leave the scene text alone, although the table has a
        // ninth entry.
        GameHarness game{{.scene = "", .store = c.store, .scenes = LabelScene}};
        game.device.language = c.device;
        game.engine().LoadSceneNow("labels");
        game.RunFrames(1);
        EXPECT_EQ(game.Label("Label"), c.shown) << c.device;
        EXPECT_EQ(game.Label("Empty"), "") << c.device;
    }
}

} // namespace
