#include "content/Scenes.h"
#include "content/StageLayouts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kEmptyRow = "...........\n";

std::string Rows(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += kEmptyRow;
    return text;
}

bool IsBossStage(int stage)
{
    return stage % 10 == 0;
}

bool HasUfo(int stage)
{
    return (stage >= 34 && stage <= 39) || (stage >= 44 && stage <= 49);
}

bool IsSturdy(const BlockSpec& b)
{
    return b.kind == BlockKind::Plain && b.hp >= 6;
}

int TotalHitPoints(const StageLayout& layout)
{
    int total = 0;
    for (const BlockSpec& b : layout.blocks)
        total += b.hp;
    return total;
}

/// A fresh folder under the test temp dir, removed at the end of the test.
struct ScratchDir
{
    fs::path path;
    ScratchDir()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path =
            fs::path(testing::TempDir()) / ("layouts_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchDir() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path / name, std::ios::binary) << text;
    }
};

const std::vector<StageLayout>& Shipped()
{
    static const std::vector<StageLayout> layouts = LoadStageLayouts(DefaultAssetsDir() / "stages");
    return layouts;
}

} // namespace

TEST(StageLayoutParse, ReadsCellsKindsHitPointsAndPlaces)
{
    // CRLF endings, trailing blanks, blank lines and notes between rows are all tolerated.
    const std::string text = "# 7: Test card\r\n"
                             "# a note\n"
                             "\n"
                             "1.........9   \r\n"
                             "BUDLSH.....\t\n" +
                             Rows(6) + "# halfway\n" + Rows(7) + "budlsh....5\n\n";
    const StageLayout layout = ParseStageLayout(text, "card.txt", 7);

    EXPECT_EQ(layout.stage, 7);
    EXPECT_EQ(layout.title, "Test card");
    struct Expected
    {
        int row, col, hp;
        BlockKind kind;
    };
    const Expected expected[] = {
        {0, 0, 1, BlockKind::Plain},        {0, 10, 9, BlockKind::Plain},       {1, 0, 2, BlockKind::ItemBall},
        {1, 1, 2, BlockKind::ItemSpeedUP},  {1, 2, 2, BlockKind::ItemSpeedDW},  {1, 3, 2, BlockKind::ItemLong},
        {1, 4, 2, BlockKind::ItemBullet},   {1, 5, 2, BlockKind::ItemLife},     {15, 0, 1, BlockKind::ItemBall},
        {15, 1, 1, BlockKind::ItemSpeedUP}, {15, 2, 1, BlockKind::ItemSpeedDW}, {15, 3, 1, BlockKind::ItemLong},
        {15, 4, 1, BlockKind::ItemBullet},  {15, 5, 1, BlockKind::ItemLife},    {15, 10, 5, BlockKind::Plain},
    };
    ASSERT_EQ(layout.blocks.size(), std::size(expected));
    for (size_t i = 0; i < layout.blocks.size(); ++i) {
        const BlockSpec& b = layout.blocks[i];
        EXPECT_EQ(b.row, expected[i].row) << i;
        EXPECT_EQ(b.col, expected[i].col) << i;
        EXPECT_EQ(b.hp, expected[i].hp) << i;
        EXPECT_EQ(b.kind, expected[i].kind) << i;
        EXPECT_FLOAT_EQ(b.x, -5.0f + b.col) << i;
        EXPECT_FLOAT_EQ(b.y, 7.5f - 0.5f * b.row) << i;
    }
    // The grid's corners sit against the side walls and under the top wall.
    EXPECT_FLOAT_EQ(ColumnX(0) - kBlockWidth / 2, -5.48f);
    EXPECT_FLOAT_EQ(ColumnX(10) + kBlockWidth / 2, 5.48f);
    EXPECT_FLOAT_EQ(RowY(15), 0.0f);
}

TEST(StageLayoutParse, TitleIsOptionalButMustNameTheRightStage)
{
    EXPECT_EQ(ParseStageLayout("# Plain words\n1..........\n" + Rows(15), "a.txt", 3).title, "Plain words");
    EXPECT_EQ(ParseStageLayout("1..........\n" + Rows(15), "a.txt", 3).title, "");
}

TEST(StageLayoutParse, AUtf8ByteOrderMarkIsSkippedAndUtf16IsNamed)
{
    const std::string body = "# 3: Marked\n1..........\n" + Rows(15);
    const StageLayout marked = ParseStageLayout("\xEF\xBB\xBF" + body, "a.txt", 3);
    EXPECT_EQ(marked.title, "Marked");
    EXPECT_EQ(marked.blocks.size(), 1u);
    for (const char* mark : {"\xFF\xFE", "\xFE\xFF"}) {
        try {
            ParseStageLayout(mark + body, "a.txt", 3);
            ADD_FAILURE() << "UTF-16 accepted";
        } catch (const LayoutError& e) {
            EXPECT_NE(e.message.find("UTF-16"), std::string::npos) << e.message;
        }
    }
}

TEST(StageLayoutParse, ErrorsNameFileLineAndColumn)
{
    const std::string head = "# 7: Bad\n" + Rows(3); // rows start on line 2
    struct Case
    {
        const char* what;
        std::string text;
        int line, column;
        std::string message;
    };
    const Case cases[] = {
        {"bad character", head + "........x..\n" + Rows(12), 5, 9,
         "unexpected character 'x' (expected '.', 1-9 or an item letter B U D L S H)"},
        {"zero is not a hit count", head + "0..........\n" + Rows(12), 5, 1,
         "unexpected character '0' (expected '.', 1-9 or an item letter B U D L S H)"},
        {"leading space", head + " ..........\n" + Rows(12), 5, 1,
         "unexpected character ' ' (expected '.', 1-9 or an item letter B U D L S H)"},
        {"tab inside a row", head + "...\t.......\n" + Rows(12), 5, 4,
         "unexpected character '\\t' (expected '.', 1-9 or an item letter B U D L S H)"},
        {"wide character counts as one column", head + "..\xC2\xB7........\n" + Rows(12), 5, 3,
         "unexpected character '\xC2\xB7' (expected '.', 1-9 or an item letter B U D L S H)"},
        {"wide row", "# 7: Bad\n" + Rows(2) + "............\n" + Rows(13), 4, 12,
         "row is 12 cells wide (a stage has 11)"},
        {"short row", head + ".......\n" + Rows(12), 5, 8, "row is 7 cells wide (a stage has 11)"},
        {"too many rows", "# 7: Bad\n" + Rows(16) + "...........\n", 18, 1, "too many rows (a stage has 16)"},
        {"too few rows", "# 7: Bad\n" + Rows(15) + "\n", 17, 1, "too few rows: 15 (a stage has 16)"},
        {"empty file", "", 1, 1, "too few rows: 0 (a stage has 16)"},
        {"no block at all", "# 7: Bad\n" + Rows(16), 17, 1, "no blocks (a stage needs at least one)"},
        {"title of another stage", "# 12: Copied\n" + Rows(16), 1, 3, "title names stage 12 (this file is stage 7)"},
        {"title number past any stage", "# 99999999999999999999: x\n" + Rows(16), 1, 3,
         "title names stage 99999999999999999999, a number too large (this file is stage 7)"},
    };
    for (const Case& c : cases) {
        try {
            ParseStageLayout(c.text, "assets/stages/stage07.txt", 7);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file, "assets/stages/stage07.txt") << c.what;
            EXPECT_EQ(e.line, c.line) << c.what;
            EXPECT_EQ(e.column, c.column) << c.what;
            EXPECT_EQ(e.message, c.message) << c.what;
            EXPECT_EQ(std::string(e.what()), "assets/stages/stage07.txt:" + std::to_string(c.line) + ":" +
                                                 std::to_string(c.column) + ": " + c.message)
                << c.what;
        }
    }
}

TEST(StageLayoutLoad, NamesTheMissingOrBrokenFile)
{
    ScratchDir dir;
    const fs::path shipped = DefaultAssetsDir() / "stages";
    for (int stage = 1; stage <= kStageCount; ++stage)
        if (stage != 7)
            fs::copy_file(shipped / StageFileName(stage), dir.path / StageFileName(stage));
    try {
        LoadStageLayouts(dir.path);
        ADD_FAILURE() << "no error for the missing stage";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.file, (dir.path / "stage07.txt").string());
        EXPECT_EQ(e.line, 0);
        EXPECT_EQ(std::string(e.what()), (dir.path / "stage07.txt").string() + ": missing file");
    }

    dir.Write("stage07.txt", "# 7: Broken\n" + Rows(15) + "....?......\n");
    try {
        LoadStageLayouts(dir.path);
        ADD_FAILURE() << "no error for the broken stage";
    } catch (const LayoutError& e) {
        EXPECT_EQ(std::string(e.what()), (dir.path / "stage07.txt").string() +
                                             ":17:5: unexpected character '?' (expected '.', 1-9 or an item "
                                             "letter B U D L S H)");
    }

    dir.Write("stage07.txt", "# 7: Fixed\n" + Rows(15) + "....1......\n");
    const auto layouts = LoadStageLayouts(dir.path);
    ASSERT_EQ(layouts.size(), 50u);
    EXPECT_EQ(layouts[6].title, "Fixed");
    EXPECT_EQ(layouts[6].blocks.size(), 1u);
}

TEST(StageLayoutLoad, SaysWhatIsWrongWithTheFileItself)
{
    ScratchDir dir;
    const fs::path file = dir.path / "stage07.txt";
    auto errorFor = [&]() -> std::string {
        try {
            LoadStageLayout(dir.path, 7);
            return "no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.line, 0);
            return e.message;
        }
    };
    fs::create_directory(file);
    EXPECT_EQ(errorFor(), "is a folder, not a stage file");
    fs::remove(file);

    fs::create_symlink("loop-b", file);
    fs::create_symlink("stage07.txt", dir.path / "loop-b");
    EXPECT_EQ(errorFor(), "a loop of symbolic links, not a stage file");
    fs::remove(file);

    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(errorFor(), "is not a regular file") << "and no hang on a pipe";
    fs::remove(file);

    dir.Write("stage07.txt", "# 7: Big\n1..........\n" + Rows(15) + std::string(kMaxStageFileBytes, '\n'));
    EXPECT_EQ(errorFor().substr(0, 10), "too large:");

    dir.Write("stage07.txt", "# 7: Locked\n1..........\n" + Rows(15));
    fs::permissions(file, fs::perms::none);
    if (::geteuid() != 0) { // the superuser reads it anyway
        EXPECT_EQ(errorFor(), "cannot be read: no permission");
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(LoadStageLayout(dir.path, 7).title, "Locked");
}

TEST(StageLayoutLoad, AStartThatChecksOnlyTheTextsLeavesTheStageFilesToTheBuild)
{
    // The browser's start reads the text table alone: its stage files were checked when they were packed.
    ScratchDir dir;
    fs::copy(DefaultAssetsDir(), dir.path, fs::copy_options::recursive);
    dir.Write("stages/stage07.txt", "# 7: Broken\n" + Rows(15) + "....?......\n");
    ::setenv("BRICKFIELD_ASSETS", dir.path.c_str(), 1);
    const std::string full = CheckGameAssets(AssetCheck::Full), texts = CheckGameAssets(AssetCheck::TextsOnly);
    ::unsetenv("BRICKFIELD_ASSETS");
    EXPECT_EQ(full.substr(0, full.find(':')), (dir.path / "stages" / "stage07.txt").string()) << full;
    EXPECT_EQ(texts, "");
}

TEST(StageLayoutLoad, AssetsFolderCanBeOverridden)
{
    ScratchDir dir;
    ::setenv("BRICKFIELD_ASSETS", dir.path.c_str(), 1);
    EXPECT_EQ(DefaultAssetsDir(), dir.path);
    ::unsetenv("BRICKFIELD_ASSETS");
    EXPECT_EQ(DefaultAssetsDir(), fs::path(BRICKFIELD_ASSETS_DIR));
    EXPECT_TRUE(fs::is_regular_file(DefaultAssetsDir() / "stages" / "stage50.txt"));
    EXPECT_EQ(StageFileName(7), "stage07.txt");
    EXPECT_EQ(LayoutObjectName(50), "Blocks_level50");
}

TEST(ShippedStages, AllFiftyLoadWithTheirOwnTitles)
{
    const auto& layouts = Shipped();
    ASSERT_EQ(layouts.size(), 50u);
    std::set<std::string> titles;
    for (int i = 0; i < kStageCount; ++i) {
        EXPECT_EQ(layouts[i].stage, i + 1);
        EXPECT_FALSE(layouts[i].title.empty()) << i + 1;
        EXPECT_FALSE(layouts[i].blocks.empty()) << i + 1;
        titles.insert(layouts[i].title);
    }
    EXPECT_EQ(titles.size(), 50u);
}

TEST(ShippedStages, EveryStageHasItsOwnShape)
{
    std::map<std::set<std::pair<int, int>>, int> seen;
    for (const StageLayout& layout : Shipped()) {
        std::set<std::pair<int, int>> cells;
        for (const BlockSpec& b : layout.blocks)
            cells.insert({b.row, b.col});
        const auto [it, fresh] = seen.emplace(cells, layout.stage);
        EXPECT_TRUE(fresh) << "stage " << layout.stage << " repeats stage " << it->second;
    }
}

TEST(ShippedStages, BossesAndUfosHaveRoomAtTheTop)
{
    for (const StageLayout& layout : Shipped()) {
        const int firstFreeRow = IsBossStage(layout.stage) ? 6 : HasUfo(layout.stage) ? 1 : 0;
        for (const BlockSpec& b : layout.blocks)
            EXPECT_GE(b.row, firstFreeRow) << "stage " << layout.stage << " col " << b.col;
    }
}

TEST(ShippedStages, HitPointsAndItemsStayInRange)
{
    for (const StageLayout& layout : Shipped()) {
        int items = 0, sturdy = 0;
        for (const BlockSpec& b : layout.blocks) {
            if (b.kind == BlockKind::Plain) {
                EXPECT_GE(b.hp, 1);
                EXPECT_LE(b.hp, 9);
            } else {
                ++items;
                EXPECT_TRUE(b.hp == 1 || b.hp == 2);
            }
            sturdy += IsSturdy(b) ? 1 : 0;
        }
        if (layout.stage < 20) {
            EXPECT_EQ(sturdy, 0) << "stage " << layout.stage;
        }
        EXPECT_LE(sturdy, 6) << "stage " << layout.stage;
        if (IsBossStage(layout.stage)) {
            EXPECT_LE(items, 2) << "stage " << layout.stage;
            // The boss is the target: its stage stays light.
            EXPECT_LE(layout.blocks.size(), 40u) << "stage " << layout.stage;
        } else {
            EXPECT_GE(items, 1) << "stage " << layout.stage;
            EXPECT_LE(items, 4) << "stage " << layout.stage;
        }
    }
}

TEST(ShippedStages, DifficultyRisesFromGroupToGroup)
{
    const auto& layouts = Shipped();
    for (int stage = 1; stage <= 3; ++stage) {
        const StageLayout& first = layouts[stage - 1];
        EXPECT_GE(first.blocks.size(), 15u) << stage;
        EXPECT_LE(first.blocks.size(), 35u) << stage;
        for (const BlockSpec& b : first.blocks)
            EXPECT_LE(b.hp, 2) << stage;
    }
    for (const BlockSpec& b : layouts[0].blocks)
        EXPECT_EQ(b.hp, 1);

    // Stages 1-9, 11-19, ... 41-49: each group takes more hits in total than the one before.
    std::array<int, 5> groupHitPoints{};
    std::array<size_t, 5> groupBlocks{};
    for (const StageLayout& layout : layouts)
        if (!IsBossStage(layout.stage)) {
            groupHitPoints[layout.stage / 10] += TotalHitPoints(layout);
            groupBlocks[layout.stage / 10] += layout.blocks.size();
        }
    for (size_t g = 1; g < groupHitPoints.size(); ++g) {
        EXPECT_GT(groupHitPoints[g], groupHitPoints[g - 1]) << "group " << g;
        EXPECT_GT(groupBlocks[g], groupBlocks[g - 1]) << "group " << g;
    }
    EXPECT_GT(groupHitPoints[4], 3 * groupHitPoints[0]);

    int bossBefore = 0;
    for (int stage = 10; stage <= 50; stage += 10) {
        const int total = TotalHitPoints(layouts[stage - 1]);
        EXPECT_GT(total, bossBefore) << "boss stage " << stage;
        bossBefore = total;
    }
}

TEST(ShippedStages, EveryBlockCanBeReachedWithoutBreakingASturdyOne)
{
    // Neighbouring blocks leave 0.04 between them, so the ball only moves through empty cells side by side;
    // it enters the grid from below and, once through the top row, from above. Ordinary blocks count as
    // open since they break soon enough; sturdy ones as walls.
    for (const StageLayout& layout : Shipped()) {
        std::array<std::array<int, kGridColumns>, kGridRows> hp{};
        for (const BlockSpec& b : layout.blocks)
            hp[b.row][b.col] = IsSturdy(b) ? -1 : b.hp;
        std::array<std::array<bool, kGridColumns>, kGridRows> reached{};
        std::vector<std::pair<int, int>> todo;
        auto visit = [&](int r, int c) {
            if (r >= 0 && r < kGridRows && c >= 0 && c < kGridColumns && !reached[r][c] && hp[r][c] >= 0) {
                reached[r][c] = true;
                todo.push_back({r, c});
            }
        };
        for (int c = 0; c < kGridColumns; ++c)
            visit(kGridRows - 1, c);
        bool fromAbove = false;
        while (!todo.empty()) {
            const auto [r, c] = todo.back();
            todo.pop_back();
            if (r == 0 && !fromAbove) {
                fromAbove = true;
                for (int cc = 0; cc < kGridColumns; ++cc)
                    visit(0, cc);
            }
            visit(r + 1, c);
            visit(r - 1, c);
            visit(r, c + 1);
            visit(r, c - 1);
        }
        auto touched = [&](int r, int c) {
            return r == kGridRows - 1 || (r > 0 && reached[r - 1][c]) || (r + 1 < kGridRows && reached[r + 1][c]) ||
                   (c > 0 && reached[r][c - 1]) || (c + 1 < kGridColumns && reached[r][c + 1]);
        };
        for (const BlockSpec& b : layout.blocks)
            EXPECT_TRUE(reached[b.row][b.col] || touched(b.row, b.col))
                << "stage " << layout.stage << " row " << b.row << " col " << b.col;
    }
}
