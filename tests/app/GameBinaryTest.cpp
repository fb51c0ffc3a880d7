// Runs the real game binary headless (SDL's offscreen driver, Mesa's software
// GL) and checks what it draws and what it leaves in the save file.
#include "store/SaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    /// Mean brightness and its spread over rows [y0, y1) (fractions from the top).
    void Stats(float y0, float y1, double& mean, double& spread) const
    {
        double sum = 0, sq = 0;
        long n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                double l = (p[0] + p[1] + p[2]) / 3.0;
                sum += l;
                sq += l * l;
                ++n;
            }
        mean = sum / n;
        spread = std::sqrt(std::max(0.0, sq / n - mean * mean));
    }
};

Picture Load(const fs::path& path)
{
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

/// Mean absolute difference per channel over rows [y0, y1).
double Difference(const Picture& a, const Picture& b, float y0, float y1)
{
    double sum = 0;
    long n = 0;
    for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y)
        for (int x = 0; x < a.width * 3; ++x) {
            size_t i = static_cast<size_t>(y) * a.width * 3 + x;
            sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
            ++n;
        }
    return sum / n;
}

class GameBinary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brickfield-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    /// Runs the game with `args` on a save file of its own; returns its exit code.
    /// `before`: shell commands run first (limits, traps).
    int Run(const std::string& args, const std::string& save = "save.db", const std::string& before = "")
    {
        // Mesa's drivers leak and are unloaded before the leak check could name them.
        std::string command = before +
                              "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                              "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" BRICKFIELD_GAME_BINARY
                              "' --save '" +
                              (dir_ / save).string() + "' " + args + " >'" + (dir_ / "out.txt").string() + "' 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path Path(const char* name) const { return dir_ / name; }
    /// The frames a run with --frame-stats presented after its first, or -1.
    long Presented(const std::string& args)
    {
        fs::remove(dir_ / "frames.db");
        if (Run(args + " --fixed-step --frame-stats", "frames.db") != 0)
            return -1;
        std::ifstream out(dir_ / "out.txt");
        std::string line;
        while (std::getline(out, line))
            if (auto at = line.find(" frames presented"); at != std::string::npos)
                return std::stol(line.substr(line.rfind(' ', at - 1) + 1));
        return -1;
    }

    fs::path dir_;
};

TEST_F(GameBinary, DrawsTheTitleAndAStageWithItsPlayfield)
{
    ASSERT_EQ(Run("--frames 20 --fixed-step --screenshot '" + Path("title.png").string() + "'"), 0);
    ASSERT_EQ(Run("--stage 1 --seed 7 --chase-ball --frames 320 --fixed-step --screenshot '" +
                  Path("stage.png").string() + "'"),
              0);
    const Picture title = Load(Path("title.png"));
    const Picture stage = Load(Path("stage.png"));
    ASSERT_EQ(title.width, 540);
    ASSERT_EQ(title.height, 960);
    ASSERT_EQ(stage.width, 540);
    ASSERT_EQ(stage.height, 960);
    for (const Picture* p : {&title, &stage}) {
        double mean, spread;
        p->Stats(0, 1, mean, spread);
        EXPECT_GT(spread, 8.0) << "a blank picture";
    }
    // The field (between the labels above and the slider below) is where they must differ.
    EXPECT_GT(Difference(title, stage, 0.15f, 0.85f), 6.0);
}

TEST_F(GameBinary, TheTitleMovesWhileLeftAlone)
{
    for (const char* frames : {"60", "180"})
        ASSERT_EQ(Run(std::string("--frames ") + frames + " --fixed-step --screenshot '" + Path(frames).string() +
                      ".png'"),
                  0);
    const Picture early = Load(Path("60").string() + ".png"), late = Load(Path("180").string() + ".png");
    // The logo and the ball under it, two seconds apart; the buttons below stay as they were.
    EXPECT_GT(Difference(early, late, 0.0f, 0.45f), 0.2);
    EXPECT_LT(Difference(early, late, 0.6f, 1.0f), 0.05);
}

TEST_F(GameBinary, TheGameOverPanelHidesTheBlocksBehindIt)
{
    // Two stages with different blocks where the panel stands; no life left, so the first lost ball ends them.
    for (const char* stage : {"2", "23"})
        ASSERT_EQ(Run(std::string("--stage ") + stage + " --seed 8 --set PlayerLife=0 --frames 700 --fixed-step " +
                      "--screenshot '" + Path(stage).string() + ".png'"),
                  0);
    const Picture a = Load(Path("2").string() + ".png");
    const Picture b = Load(Path("23").string() + ".png");
    ASSERT_EQ(a.width, b.width);
    // The panel's middle, between its message and its buttons.
    EXPECT_LT(Difference(a, b, 0.34f, 0.56f), 0.5);
}

TEST_F(GameBinary, OnlyFramesThatChangeThePictureArePresented)
{
    // The title idles in poses a second apart: one painting a pose, none in between.
    const long idle = Presented("--frames 300") - Presented("--frames 100");
    EXPECT_GE(idle, 2) << "the title stood still";
    EXPECT_LE(idle, 5) << "more than one painting a pose";
    // Still screens: the item panel that stops the game.
    const std::string panel = "--stage 12 --seed 3 --set Long_Qua=3 --press Item_Button@320 --frames ";
    EXPECT_LE(Presented(panel + "600") - Presented(panel + "400"), 2);
    // A ball in play moves every frame.
    EXPECT_GE(Presented("--stage 1 --seed 7 --chase-ball --frames 600"), 300);
}

TEST_F(GameBinary, StageOptionStartsTheStageAndTheSaveSurvivesTheExit)
{
    ASSERT_EQ(Run("--stage 7 --set Coin=1234 --frames 5 --fixed-step"), 0);
    auto store = SaveStore::Open(Path("save.db"));
    EXPECT_EQ(store->Read("StageLevel", 0), 7);
    EXPECT_EQ(store->Read("PlayerLife", 0), 2);
    EXPECT_EQ(store->Read("IsGameClear", -1), 0);
    EXPECT_EQ(store->Read("Coin", 0), 1234);
}

TEST_F(GameBinary, StageOptionKeepsTheLivesAlreadyStored)
{
    ASSERT_EQ(Run("--set PlayerLife=4 --frames 2 --fixed-step"), 0);
    ASSERT_EQ(Run("--stage 3 --frames 2 --fixed-step"), 0);
    EXPECT_EQ(SaveStore::Open(Path("save.db"))->Read("PlayerLife", 0), 4);
}

TEST_F(GameBinary, TheStageListShowsLockedStagesApart)
{
    ASSERT_EQ(
        Run("--scene menu --set CLEAR=0 --frames 5 --fixed-step --screenshot '" + Path("locked.png").string() + "'",
            "locked.db"),
        0);
    ASSERT_EQ(
        Run("--scene menu --set CLEAR=50 --frames 5 --fixed-step --screenshot '" + Path("open.png").string() + "'",
            "open.db"),
        0);
    const Picture locked = Load(Path("locked.png")), open = Load(Path("open.png"));
    // The header alike; the list below it (all locked but stage 1, or all open) apart.
    EXPECT_LT(Difference(locked, open, 0.0f, 0.07f), 1.0);
    EXPECT_GT(Difference(locked, open, 0.28f, 0.85f), 8.0);
}

TEST_F(GameBinary, TheMenusVideoPaysOnlyWhenWatchedToItsEnd)
{
    // The video button shows with the menu; the card runs for five seconds (300 frames) after the press.
    const std::string watch = "--scene menu --seed 5 --press MenuToggle@3 --press AdBtn@40 --fixed-step --frames ";
    ASSERT_EQ(Run(watch + "320", "early.db"), 0);
    EXPECT_EQ(SaveStore::Open(Path("early.db"))->Read("Coin", 0), 0) << "still on screen: nothing paid yet";
    ASSERT_EQ(Run(watch + "360", "watched.db"), 0);
    EXPECT_GE(SaveStore::Open(Path("watched.db"))->Read("Coin", 0), 10000);
    for (const char* step : {"init", "load", "show"}) {
        ASSERT_EQ(Run(watch + "360 --ad-fail " + step, std::string(step) + ".db"), 0) << step;
        EXPECT_EQ(SaveStore::Open(dir_ / (std::string(step) + ".db"))->Read("Coin", 0), 0) << step;
    }
}

TEST_F(GameBinary, TextCardIsDrawn)
{
    ASSERT_EQ(Run("--text-card --frames 3 --fixed-step --screenshot '" + Path("card.png").string() + "'"), 0);
    const Picture card = Load(Path("card.png"));
    ASSERT_EQ(card.width, 540);
    // Every one of the eight rows carries ink.
    for (int row = 0; row < 8; ++row) {
        double mean, spread;
        float y0 = 0.16f + 0.1f * row - 0.03f;
        card.Stats(y0, y0 + 0.06f, mean, spread);
        EXPECT_GT(spread, 20.0) << "row " << row;
    }
}

TEST_F(GameBinary, BadOptionsExitWithTwo)
{
    const std::string save = Path("save.db").string();
    const fs::path pipe = Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(Path("no-fonts"));
    const struct
    {
        std::string args;
        std::string says = ""; ///< in the one line of output
        std::string save = "save.db";
    } bad[] = {
        {"--no-such-option"},
        {"--stage 0"},
        {"--stage 51"},
        {"--set Coin"},
        {"--set Coin=lots"},
        {"--set Coin=-1"},
        {"--set NoSuchKey=1"},
        {"--press Play"},
        {"--press Play@0"},
        {"--press Btn@5x"},
        {"--size 10x10"},
        {"--size 540x960abc"},
        {"--language x1"},
        {"--seed -1"},
        {"--seed 18446744073709551616"},
        {"--frames 99999999999"},
        {"--screenshot ''"},
        {"--screenshot x.png"},
        {"--ad-fail later"},
        {"--field-scale nan"},
        {"--field-scale 0.5"},
        {"--field-scale inf"},
        // Outputs never on top of the save, nowhere but a file; an explicit save only in a folder that exists.
        {"--frames 2 --screenshot '" + save + "'", "--screenshot: '" + save + "' is the save; write it elsewhere"},
        {"--frames 2 --screenshot '" + save + "-wal'", "is the save's -wal file"},
        {"--frames 2 --screenshot '" + save + ".bak'", "is the save's .bak file"},
        {"--frames 2 --screenshot '" + pipe.string() + "'", "is not a regular file"},
        {"--frames 2 --screenshot '" + Path("missing/dir/x.png").string() + "'", "does not exist"},
        {"--frames 2 --screenshot '" + dir_.string() + "'", "is a folder, not a file"},
        {"--frames 2", "--save: the folder of '" + Path("missing/save.db").string() + "' does not exist",
         "missing/save.db"},
        {"--frames 2 --font-dir '" + Path("no-fonts").string() + "'",
         "holds none of the fonts the game draws with: NotoSans-Bold.ttf"},
        {"--language " + std::string(100000, 'q'), "'" + std::string(77, 'q') + "...' is not a locale code"},
    };
    for (const auto& c : bad) {
        const std::string shown = c.args.substr(0, 200);
        EXPECT_EQ(Run(c.args, c.save), 2) << shown;
        std::ifstream in(Path("out.txt"));
        const std::string out(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(out.find(c.says), std::string::npos) << shown << "\n" << out.substr(0, 400);
        EXPECT_LT(out.size(), 400u) << shown;
    }
    EXPECT_FALSE(fs::exists(Path("save.db"))) << "a refused run must not touch the save";
}

TEST_F(GameBinary, ATextTableLackingARowTheScenesShowIsRefusedBeforeTheSave)
{
    auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_EQ(Run("--set Coin=777 --frames 2 --fixed-step"), 0);
    const std::string saved = bytes(Path("save.db"));
    // The table stays well formed; only the menu's "not now" row is gone.
    const fs::path assets = dir_ / "assets";
    fs::copy(BRICKFIELD_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::string table = bytes(assets / "texts.tsv");
    const size_t row = table.find("\nmenu.review.no\t");
    ASSERT_NE(row, std::string::npos);
    table.erase(row + 1, table.find('\n', row + 1) - row);
    std::ofstream(assets / "texts.tsv", std::ios::binary) << table;

    ::setenv("BRICKFIELD_ASSETS", assets.c_str(), 1);
    const int code = Run("--scene menu --frames 5 --fixed-step");
    ::unsetenv("BRICKFIELD_ASSETS");
    EXPECT_EQ(code, 2);
    const std::string out = bytes(Path("out.txt"));
    EXPECT_NE(out.find((assets / "texts.tsv").string() + ": "), std::string::npos) << out;
    EXPECT_NE(out.find("\"menu.review.no\""), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(bytes(Path("save.db")), saved);
}

TEST_F(GameBinary, AnOutputCutShortByAFullDiskFailsTheRunAndSaysWhy)
{
    const std::string png = Path("x.png").string();
    const struct
    {
        std::string before; ///< shell words before the game's command
        std::string args;
        std::string says;
    } cases[] = {
        // A file-size limit (its signal ignored) stands for a disk that fills: the title's picture is larger.
        {"trap '' XFSZ; ulimit -f 80; ", "--frames 2 --fixed-step --screenshot '" + png + "'",
         "could not write " + png + ": only "},
        {"(", "--frames 2 --fixed-step --frame-stats >/dev/full)",
         "the output could not be written in full: No space left on device"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args, "save.db", c.before), 1) << c.args;
        std::ifstream in(Path("out.txt"));
        const std::string out(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
}

TEST_F(GameBinary, TheConsoleStaysQuietUnlessAskedToBeVerbose)
{
    auto output = [&] {
        std::ifstream in(Path("out.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_EQ(Run("--stage 1 --frames 3 --fixed-step"), 0);
    EXPECT_EQ(output().find("info:"), std::string::npos) << output();
    ASSERT_EQ(Run("--stage 1 --frames 3 --fixed-step --verbose"), 0);
    EXPECT_NE(output().find("info: メモリ開放"), std::string::npos) << output();
}

TEST_F(GameBinary, AScriptedPressThatCannotHappenSaysSoOnce)
{
    const struct
    {
        const char* presses;
        const char* warning; ///< null: none
        const char* where = "--stage 1";
    } cases[] = {
        {"--press NoSuch@2", "warning: --press: no shown, pressable button named 'NoSuch' on frame 2\n"},
        {"--press ResumeBtn@2", "warning: --press: no shown, pressable button named 'ResumeBtn' on frame 2\n"},
        {"--press NoSuch@9", "warning: --press: the run ended on frame 3, before frame 9 of the press of 'NoSuch'\n"},
        {"--press PauseBtn@2", nullptr},
        // Shown, but not pressable yet: the title's play button waits for the video service.
        {"--press PlayButton@2", "warning: --press: no shown, pressable button named 'PlayButton' on frame 2\n",
         "--scene title"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(std::string(c.where) + " --fixed-step --frames 3 " + c.presses), 0) << c.presses;
        std::ifstream in(Path("out.txt"));
        const std::string out(std::istreambuf_iterator<char>(in), {});
        const size_t at = out.find("--press");
        if (!c.warning) {
            EXPECT_EQ(at, std::string::npos) << out;
            continue;
        }
        EXPECT_NE(out.find(c.warning), std::string::npos) << out;
        EXPECT_EQ(out.find("--press", at + 1), std::string::npos) << "one line: " << out;
    }
}

TEST_F(GameBinary, ARefusedPressDoesNothing)
{
    // The menu opens and its video button, waiting for a video that never loads, is pressed in the same frame.
    ASSERT_EQ(Run("--scene menu --ad-fail load --fixed-step --frames 10 --press MenuToggle@5 --press AdBtn@5"), 0);
    std::ifstream in(Path("out.txt"));
    const std::string out(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(out.find("warning: --press: no shown, pressable button named 'AdBtn' on frame 5\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("'MenuToggle'"), std::string::npos) << out;
    EXPECT_EQ(SaveStore::Open(Path("save.db"))->Read("Coin", 0), 0) << out;
}

TEST_F(GameBinary, HelpExitsWithZero)
{
    EXPECT_EQ(Run("--help"), 0);
}

} // namespace

namespace {

/// A value as another reader of the file sees it, without taking the game's save.
int ReadStoreValue(const fs::path& file, const char* key)
{
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM save WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                value = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

} // namespace

TEST_F(GameBinary, AHangUpClosesLikeATerminateSavingFirst)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGHUP ? "SIGHUP" : "SIGTERM");
        const fs::path save = Path(signal == SIGHUP ? "hup.db" : "term.db");
        const std::string command =
            "exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" BRICKFIELD_GAME_BINARY "' --save '" +
            save.string() + "' --stage 4 --set Coin=4321 >/dev/null 2>&1";
        const pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Playing once the stage's start is on the disk.
        for (int i = 0; i < 600 && ReadStoreValue(save, "StageLevel") != 4; ++i)
            usleep(50 * 1000);
        kill(game, signal);
        int status = 0;
        waitpid(game, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_FALSE(fs::exists(save.string() + "-wal")) << "the store was closed, not left open";
        EXPECT_EQ(SaveStore::Open(save)->Read("Coin", 0), 4321);
    }
}
