/*
 * Two kinds of check share this code. The first feeds small made-up tables to Parse and Load, and
 * pins both what the reader tolerates and the place and wording of each fault it reports. The
 * second takes the game's own table from Game() and checks its wording across languages:
 * translated rows, one word per thing, matching paragraphs. Texts are reached by row id and then
 * by column, either through TextFor or by plain index when a rule holds for the whole row.
 */
#include "content/TextTable.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kHeader = "id\tJp\tEn\tRu\tCn\tKo\tSp\tAr\tPo\tOther\n";

TEST(TextTable, ReadsRowsCommentsLineBreaksAndColumnsInAnyOrder)
{
    // Combines a byte order mark, CRLF endings, blank and comment lines ahead of the header, and a
    // last row without a line break. The columns run backwards, so a reader going by fixed
    // position would return "o" for Jp.
    const std::string text = std::string("\xEF\xBB\xBF# a comment\r\n\r\n") +
                             "id\tOther\tPo\tAr\tSp\tKo\tCn\tRu\tEn\tJp\r\n"
                             "title.play\to\tp\ta\ts\tk\tc\tr\tLine one\\nLine two\tj\r\n"
                             "  \n"
                             "# menu\n"
                             "menu.toggle_1\t9\t8\t7\t6\t5\t4\t3\t2\t1";
    const TextTable table = TextTable::Parse(text, "t.tsv");
    ASSERT_EQ(table.rows().size(), 2u);
    const NineTexts& play = table.Get("title.play");
    EXPECT_EQ(TextFor(play, TextColumn::Jp), "j");
    // The cell holds a backslash followed by the letter n, since a real line break would end the
    // row; parsing turns the pair into one.
    EXPECT_EQ(TextFor(play, TextColumn::En), "Line one\nLine two");
    EXPECT_EQ(TextFor(play, TextColumn::Other), "o");
    EXPECT_EQ(TextFor(table.Get("menu.toggle_1"), TextColumn::Po), "8");
    EXPECT_EQ(table.Find("title.none"), nullptr);
    EXPECT_THROW(table.Get("title.none"), std::out_of_range);
}

TEST(TextTable, FaultsNameTheFileAndLine)
{
    const std::string row = "a.b\t1\t2\t3\t4\t5\t6\t7\t8\t9\n";
    // Ends in a tab, leaving the "Other" cell open: whatever is appended becomes the ninth text.
    const std::string cells8 = "a.b\t1\t2\t3\t4\t5\t6\t7\t8\t";
    /// What stands at the table's path: the text as a file, or another shape.
    enum class Shape
    {
        File,
        Missing,
        Pipe,
        Folder,
        Huge
    };
    const struct
    {
        std::string text;
        const char* where; ///< after the folder
        const char* says;
        Shape shape = Shape::File;
    } cases[] = {
        {"", "bad.tsv:1: ", "no header"},
        {"# only\n" + std::string("id\tJp\tEn\tRu\tCn\tKo\tSp\tAr\tPo\n"), "bad.tsv:2: ", "missing column \"Other\""},
        {"text\tJp\tEn\tRu\tCn\tKo\tSp\tAr\tPo\tOther\n", "bad.tsv:1: ", "\"id\""},
        {"id\tJp\tEn\tRu\tCn\tKo\tSp\tAr\tPo\tOther\tFr\n", "bad.tsv:1: ", "unknown column"},
        {std::string(kHeader) + "\n" + "a.b\t1\t2\t3\t4\t5\t6\t7\t8\n",
         "bad.tsv:3: ", "missing column \"Other\" in \"a.b\""},
        {std::string(kHeader) + "a.b\t1\t2\t\t4\t5\t6\t7\t8\t9\n", "bad.tsv:2: ", "empty \"Ru\" cell in \"a.b\""},
        {std::string(kHeader) + "a.b\t1\t2\t3\t4\t5\t6\t7\t8\t \n", "bad.tsv:2: ", "empty \"Other\" cell"},
        {std::string(kHeader) + row + "# x\n" + row, "bad.tsv:4: ", "duplicate id \"a.b\" (first on line 2)"},
        {std::string(kHeader) + "A.b\t1\t2\t3\t4\t5\t6\t7\t8\t9\n", "bad.tsv:2: ", "bad text id"},
        {std::string(kHeader) + "a.b\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n", "bad.tsv:2: ", "more cells"},
        // A cell past the cap, and a line far past it, are refused before they cost time or memory.
        {std::string(kHeader) + cells8 + std::string(5000, 'x') + "\n",
         "bad.tsv:2: ", "the \"Other\" cell of \"a.b\" is longer than 4096 bytes"},
        {std::string(kHeader) + cells8 + std::string(1 << 20, 'x') + "\n", "bad.tsv:2: ", "line longer than 65536"},
        {"", "bad.tsv: ", "missing file", Shape::Missing},
        {"", "bad.tsv: ", "is a pipe, not a text table", Shape::Pipe},
        {"", "bad.tsv: ", "is a folder, not a text table", Shape::Folder},
        {"", "bad.tsv: ", "too large: 4194305 bytes", Shape::Huge},
    };
    // Must be a writable array, because mkdtemp replaces the X's in place; the folder path is
    // therefore built only after the call.
    char pattern[] = "/tmp/brickfield-texts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const std::filesystem::path file = dir / "bad.tsv";
    for (const auto& c : cases) {
        // The previous case may have left a pipe or a folder under this name, which would get in
        // the way of creating the next shape. Removing a path that doesn't exist is no error.
        std::filesystem::remove_all(file);
        switch (c.shape) {
        case Shape::File:
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before Load runs. Binary mode keeps the bytes as written.
            std::ofstream(file, std::ios::binary) << c.text;
            break;
        case Shape::Missing:
            break;
        case Shape::Pipe:
            // Opening a pipe for reading normally blocks until a writer comes, and none does here,
            // so Load has to refuse it without waiting.
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            break;
        case Shape::Folder:
            std::filesystem::create_directory(file);
            break;
        case Shape::Huge:
            // The braces matter: with parentheses this would declare a new variable called file.
            // The empty file must exist before resize_file can stretch it to one byte past the
            // limit.
            std::ofstream{file};
            std::filesystem::resize_file(file, TextTable::kMaxTextTableBytes + 1);
            break;
        }
        try {
            TextTable::Load(file);
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 200);
        } catch (const TextTableError& err) {
            const std::string what = err.what();
            // The message must begin with the full path given to Load, then the line if there is
            // one; the wording in says may stand anywhere after that.
            EXPECT_TRUE(what.starts_with((dir / c.where).string())) << what.substr(0, 200);
            EXPECT_NE(what.find(c.says), std::string::npos) << what.substr(0, 200);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(TextTable, TheGamesTableLoadsWithEveryLanguageWritten)
{
    const TextTable& table = TextTable::Game();
    ASSERT_NE(table.Find("title.play"), nullptr);
    // A row copied from English and left untranslated is the usual slip: the
    // eight offered languages must not all read the same.
    for (const auto& [id, texts] : table.rows()) {
        // A set keeps each different text once, so a size of 1 means all eight are identical.
        std::set<std::string> distinct(texts.begin(), texts.begin() + 8);
        EXPECT_GT(distinct.size(), 1u) << id;
        EXPECT_EQ(TextFor(texts, TextColumn::Other), TextFor(texts, TextColumn::En)) << id;
    }
}

TEST(TextTable, EachThingHasOneWordInEachLanguage)
{
    // Per thing, the rows that name it; the first row holds the word itself,
    // and every other row of the same column must use that word.
    struct Term
    {
        const char* thing;
        // Order matters only for the first entry, which supplies the word the others are searched
        // for.
        std::vector<const char*> rows;
    };
    const Term terms[] = {
        {"long paddle", {"play.item.long", "menu.item.long"}},
        {"speed up", {"play.item.speedup", "menu.item.speedup"}},
        {"speed down", {"play.item.speeddown", "menu.item.speeddown"}},
        {"shots", {"play.item.shots", "menu.item.shots"}},
        {"extra ball", {"play.item.extraball", "menu.item.ball"}},
        {"life", {"play.item.life", "menu.item.life"}},
        {"the stage's item button", {"play.item", "play.items", "howto.items"}},
        {"the shop", {"menu.shop.title", "play.shop", "menu.shop"}},
        {"boosts", {"menu.boost", "howto.items"}},
        {"back to the title", {"menu.title", "pause.totitle", "play.totitle", "complete.totitle"}},
        {"settings", {"title.settings", "settings.title"}},
    };
    const TextTable& table = TextTable::Game();
    for (const Term& term : terms) {
        // Get throws for an unknown id, so renaming a row in the table fails this test until the
        // list above follows.
        const NineTexts& word = table.Get(term.rows.front());
        for (const char* row : term.rows) {
            const NineTexts& texts = table.Get(row);
            // The word need only occur somewhere in the text, so a whole sentence such as
            // howto.items can qualify. The first row is compared with itself and always matches.
            for (size_t c = 0; c < texts.size(); ++c)
                EXPECT_NE(ToCapitals(texts[c]).find(ToCapitals(word[c])), std::string::npos)
                    << term.thing << ", column " << c << ": " << row << " \"" << texts[c] << "\" lacks \"" << word[c]
                    << "\" of " << term.rows.front();
        }
    }
}

TEST(TextTable, TheHowToPlayCaptionsKeepTheParagraphsOfTheEnglishText)
{
    // A blank line parts the paragraphs; a sentence split by one reads as two and may leave its picture's row.
    auto paragraphs = [](const std::string& text) {
        int n = 1;
        // Resuming two characters on keeps a run of three line breaks from counting twice.
        // "a\n\nb\n\nc" has two breaks and gives 3; a text with none gives 1.
        for (size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at + 2))
            ++n;
        return n;
    };
    for (const char* id : {"howto.steer", "howto.pickups", "howto.items", "howto.hp"}) {
        const NineTexts& howTo = TextTable::Game().Get(id);
        // The English count is the measure, not a fixed number, so adding a paragraph there
        // requires one in every other column, Other included.
        const int english = paragraphs(TextFor(howTo, TextColumn::En));
        for (size_t c = 0; c < howTo.size(); ++c)
            EXPECT_EQ(paragraphs(howTo[c]), english) << id << ", column " << c << ": " << howTo[c];
    }
}

} // namespace
