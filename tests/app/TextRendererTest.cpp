// Shaping and line breaking of the front end's text, on the Noto fonts the
// game ships with on Debian.
#include "app/TextRenderer.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class TextShaping : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(TTF_Init(), 0);
        renderer = new TextRenderer;
        std::string error;
        ASSERT_TRUE(renderer->Open({}, &error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete renderer;
        renderer = nullptr;
        TTF_Quit();
    }
    static TextRenderer* renderer;
};

TextRenderer* TextShaping::renderer = nullptr;

TEST_F(TextShaping, ArabicRunsRightToLeftWithItsNumbersInReadingOrder)
{
    auto runs = renderer->VisualRuns("اكتملت المرحلة 12! العملات: 1250");
    ASSERT_GE(runs.size(), 3u);
    // Left to right on screen: the last number first, then the words, the stage number inside them.
    EXPECT_EQ(runs.front().first, "1250");
    EXPECT_FALSE(runs.front().second);
    int twelve = -1, arabic = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].first == "12")
            twelve = static_cast<int>(i);
        arabic += runs[i].second;
    }
    EXPECT_GT(twelve, 0) << "the stage number stays one left-to-right run";
    EXPECT_FALSE(runs[static_cast<size_t>(twelve)].second);
    EXPECT_GE(arabic, 2);
    EXPECT_TRUE(runs.back().second) << "the line starts at the right with Arabic";
}

TEST_F(TextShaping, ArabicLettersJoin)
{
    // Joined (initial, medial, final) forms are narrower than the letters standing alone.
    const std::string word = "العملات";
    int alone = 0;
    for (size_t i = 0; i < word.size(); i += 2) // two bytes a letter in this block
        alone += renderer->Width(word.substr(i, 2), 48);
    EXPECT_LT(renderer->Width(word, 48), alone * 9 / 10);
}

TEST_F(TextShaping, LeftToRightScriptsSplitOnlyWhereTheFaceChanges)
{
    struct Case
    {
        const char* line;
        size_t runs;
    };
    const Case cases[] = {
        {"Stage clear! Coins: 1,250", 1},
        {"Уровень пройден! Монеты: 1 250", 1},
        {"¡Nivel superado! Fase concluída — ação", 1},
        {"ステージクリア！ コイン 1,250 枚", 1}, // the CJK face carries the digits too
        {"LEVEL ステージ", 2},
    };
    for (const Case& c : cases) {
        auto runs = renderer->VisualRuns(c.line);
        EXPECT_EQ(runs.size(), c.runs) << c.line;
        std::string joined;
        for (auto& [text, rtl] : runs) {
            EXPECT_FALSE(rtl) << c.line;
            joined += text;
        }
        EXPECT_EQ(joined, c.line);
    }
}

TEST_F(TextShaping, WrapsAtSpacesOrBetweenIdeographsAndKeepsEveryCharacter)
{
    struct Case
    {
        const char* text;
        const char* joinedWith; ///< what the breaks took out
    };
    const Case cases[] = {
        {"Watch a short video to receive a coin bonus of up to five hundred coins", " "},
        {"動画を見るとコインのボーナスがもらえます。今日のボーナスを受け取りましょう。", ""},
        {"觀看影片即可獲得金幣獎勵，今天的獎勵還沒有領取喔", ""},
    };
    const int px = 40, width = 300;
    for (const Case& c : cases) {
        auto lines = renderer->WrapLines(c.text, px, width);
        EXPECT_GE(lines.size(), 2u) << c.text;
        std::string joined;
        for (const auto& l : lines) {
            EXPECT_LE(renderer->Width(l, px), width) << l;
            EXPECT_FALSE(l.empty());
            joined += (joined.empty() ? "" : c.joinedWith) + l;
        }
        EXPECT_EQ(joined, c.text);
    }
}

TEST_F(TextShaping, AWordWiderThanTheBoxGetsALineOfItsOwn)
{
    auto lines = renderer->WrapLines("a Supercalifragilisticexpialidocious b", 40, 120);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Supercalifragilisticexpialidocious");
}

TEST_F(TextShaping, RasterisedMarksHaveInk)
{
    for (const char* mark : {"1", "5", "B", "+", "\xE2\x88\x92", "L", "S"}) {
        Coverage c = renderer->Rasterise(mark, 96);
        ASSERT_GT(c.width, 0) << mark;
        int inked = 0;
        for (uint8_t a : c.alpha)
            inked += a > 128;
        EXPECT_GT(inked, 150) << mark << " would be blank on its picture";
    }
}

TEST_F(TextShaping, TheDotsUnderAFinalYehAreDrawnAtEverySize)
{
    // A final yeh and an alif maqsura share their shape; only the two dots under
    // the yeh, the lowest ink of the face, tell them apart.
    for (int px : {13, 14, 27, 52}) {
        const Coverage yeh = renderer->Rasterise("\xD9\x81\xD9\x8A", px);     // في
        const Coverage maqsura = renderer->Rasterise("\xD9\x81\xD9\x89", px); // فى
        int inkYeh = 0, inkMaqsura = 0;
        for (uint8_t a : yeh.alpha)
            inkYeh += a;
        for (uint8_t a : maqsura.alpha)
            inkMaqsura += a;
        EXPECT_GT(inkYeh, inkMaqsura + 255) << px << " px: the dots are cut off";
    }
}

} // namespace
