// A Japanese player meets no English word except the texts the game's rules
// fix and its name.
#include "content/TitleContent.h"
#include "harness/GameHarness.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

/// Texts that stay as they are in every language.
bool FixedText(const std::string& text)
{
    // A label passes on its beginning alone, whatever follows: "SCORE 120" passes, and so would
    // other words after the space.
    const char* prefixes[] = {"LEVEL: ", "LEVEL\n", "TIME: ", "LIFE: ", "SCORE ", "STAGE BONUS  ", "Coin "};
    for (const char* p : prefixes)
        if (text.starts_with(p))
            return true;
    // These must match in full, so "Retry" passes but "Retry now" does not.
    static const std::set<std::string> whole = {"Go!",      "Retry",      "Start!",     "Stage Clear", "Game Over",
                                                "Complete", "NEXT STAGE", "BRICKFIELD", "HP"};
    if (whole.contains(text))
        return true;
    for (const LanguageEntry& l : kLanguages)
        if (text == l.code || text == l.name)
            return true;
    return false;
}

// The bytes of Japanese characters in UTF-8 are 0x80 or above, outside both ranges, so it takes an
// ASCII letter somewhere in the text to return true.
bool HasLatinLetters(const std::string& text)
{
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

void ExpectNoEnglish(GameHarness& game, const std::string& where)
{
    int seen = 0;
    for (const GameObject* o : game.engine().objects()) {
        const auto* label = o->GetComponent<Text>();
        // Templates, inactive objects and empty labels put no text on the screen, so English in
        // them is let through.
        if (!label || o->isTemplate() || !o->activeInHierarchy() || label->text.empty())
            continue;
        ++seen;
        EXPECT_TRUE(!HasLatinLetters(label->text) || FixedText(label->text))
            << where << ": " << o->name << " shows \"" << label->text << "\"";
    }
    // Without this a scene that failed to build its labels would pass; at least three must be
    // showing.
    EXPECT_GT(seen, 2) << where;
}

TEST(TranslatedScenes, AJapanesePlayerSeesJapaneseEverywhere)
{
    {
        // The harness starts with no scene so that the language and the network state are set
        // before the title loads.
        GameHarness game{{.scene = ""}};
        game.device.language = "ja-JP";
        game.device.internet = false;
        game.engine().LoadSceneNow("title");
        game.RunFrames(2);
        ExpectNoEnglish(game, "title offline");
        game.Click("SettingButton");
        game.RunFrames(1);
        ExpectNoEnglish(game, "settings");
    }
    {
        GameHarness game{{.scene = ""}};
        game.device.language = "ja-JP";
        game.engine().LoadSceneNow("title");
        game.RunFor(5);
        game.Click("PlayButton");
        game.RunFrames(1);
        ExpectNoEnglish(game, "bonus panel");
        game.Click("NoThanksButton");
        game.RunFrames(2);
        // Stops here if the click led elsewhere, since the label check alone could pass on another
        // translated scene.
        ASSERT_EQ(game.engine().activeScene(), "menu");
        ExpectNoEnglish(game, "menu");
    }
    {
        GameHarness game{{.scene = "", .stage = 3, .store = {{Keys::Long_Qua, 2}}}};
        game.device.language = "ja";
        game.engine().LoadSceneNow("Play");
        game.RunFor(6);
        ExpectNoEnglish(game, "stage");
        game.Click("Item_Button");
        game.RunFrames(1);
        ExpectNoEnglish(game, "item panel");
    }
    {
        // A game over shows the end panel with its buttons.
        GameHarness game{{.scene = "", .stage = 2, .lives = 1}};
        game.device.language = "ja";
        game.engine().LoadSceneNow("Play");
        // Nobody steers the paddle, so the one life is left to run out; the limit keeps the wait
        // from hanging the test.
        ASSERT_TRUE(game.RunUntil([&] { return game.Find("Con_Button") != nullptr; }, 120));
        game.RunFor(1);
        ExpectNoEnglish(game, "end panel");
    }
}

} // namespace
