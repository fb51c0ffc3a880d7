// A save that is damaged or missing: the original is kept byte for byte, the
// backup is never lost, the player is told in the scene, and the game plays on.
#include "store/SaveCases.h"

#include "engine/UiLayout.h"

#include <csignal>
#include <random>

namespace {

using namespace savecases;

// Each language gets a directory of its own with a good save whose file is then deleted, so the
// open restores the backup and puts up the missing-save notice. The language is written and the
// store made current before the title scene loads, and the label must then begin in that language.
TEST(SaveNotice, SpeaksTheLanguageThePlayerChose)
{
    struct Case
    {
        int lan; // the settings' language index
        const char* starts;
    };
    for (const Case c : {Case{0, "セーブデータが見つからないか空でした"}, Case{6, "ملف الحفظ مفقود"},
                         Case{1, "Your save was missing or empty"}}) {
        SCOPED_TRACE(c.starts);
        // mkdtemp replaces the X's in the string itself, so the pattern has to be writable and
        // holds the real directory name from then on; Place is built after it for that reason.
        std::string pattern = (fs::temp_directory_path() / "brickfield-notice-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Place place{pattern, fs::path(pattern) / "save.db"};
        MakeGoodSave(place);
        fs::remove(place.file);
        {
            auto store = SaveStore::Open(place.file);
            store->Write(Keys::TestLan, 1);
            store->Write(Keys::Lan, c.lan);
            GameHarness game{{.scene = ""}};
            SaveStore::SetCurrent(store.get());
            game.engine().LoadSceneNow("title");
            game.RunFrames(2);
            EXPECT_TRUE(game.Label("SaveNotice").starts_with(c.starts)) << game.Label("SaveNotice");
            // Uninstalled while both are still alive; game is declared after store and so is
            // destroyed before it.
            SaveStore::SetCurrent(nullptr);
        }
        fs::remove_all(place.dir);
    }
}

// A button counts as under the notice when its centre lies on the plate. Each such button must
// still take a press in both scenes, so the plate has to let touches through.
TEST(SaveNotice, NeverStandsBetweenAFingerAndTheButtonsUnderIt)
{
    std::string pattern = (fs::temp_directory_path() / "brickfield-under-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Place place{pattern, fs::path(pattern) / "save.db"};
    MakeGoodSave(place);
    fs::remove(place.file); // restored from the backup: the notice is up
    {
        auto store = SaveStore::Open(place.file);
        GameHarness game{{.scene = ""}};
        SaveStore::SetCurrent(store.get());
        for (const char* scene : {"title", "menu"}) {
            SCOPED_TRACE(scene);
            game.engine().LoadSceneNow(scene);
            game.RunFrames(2);
            ASSERT_NE(game.Find("SaveNotice"), nullptr);
            UiLayout layout;
            layout.Build(game.engine());
            const Rect plate = layout.Find(game.Get("SaveNoticePlate").handle())->rect;
            int under = 0;
            for (const UiNode& n : layout.nodes()) {
                const Button* b = n.object->GetComponent<Button>();
                // The centre decides: a rect at x 40 with width 100 has its centre at 90, inside a
                // plate running from 0 to 200, while one at x 180 has it at 230 and is left out
                // although the two overlap.
                const float x = n.rect.x + n.rect.width / 2, y = n.rect.y + n.rect.height / 2;
                if (!b || n.inDisabledButton || x < plate.x || x > plate.x + plate.width || y < plate.y ||
                    y > plate.y + plate.height)
                    continue;
                ++under;
                EXPECT_TRUE(layout.CanPress(*n.object)) << n.object->name;
            }
            // Without this the loop could pass by finding no button at all. The title makes no
            // such demand.
            if (std::string(scene) == "menu") {
                EXPECT_GT(under, 0) << "the stage list's first row lies under the notice";
            }
        }
        SaveStore::SetCurrent(nullptr);
    }
    fs::remove_all(place.dir);
}

// Follows one store through a failing and then a recovered storage layer, and after that a store
// that keeps nothing. A change of the failure flag shows in the notice after the next EndOfFrame.
TEST(SaveNotice, FollowsTheStorageUnderTheFileAndSaysWhenNothingIsKept)
{
    std::string pattern = (fs::temp_directory_path() / "brickfield-below-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    {
        auto store = SaveStore::Open(fs::path(pattern) / "save.db");
        store->Write(Keys::Coin, 1);
        ASSERT_TRUE(store->Flush());
        store->SetStorageBelowFailing(true); // the browser's storage refused the copy
        store->EndOfFrame(1);
        EXPECT_EQ(store->status().noticeId, "save.failing");
        EXPECT_TRUE(store->status().savingFails);
        store->SetStorageBelowFailing(false);
        store->Write(Keys::Coin, 2);
        ASSERT_TRUE(store->Flush());
        store->EndOfFrame(2);
        EXPECT_EQ(store->status().noticeId, "save.works_again");
    }
    fs::remove_all(pattern);

    auto unkept = SaveStore::NotKept();
    EXPECT_EQ(unkept->status().noticeId, "save.unwritable");
    unkept->Write(Keys::Coin, 3);
    unkept->EndOfFrame(9);
    EXPECT_EQ(unkept->Read(Keys::Coin, 0), 3) << "play goes on in memory";
    EXPECT_EQ(unkept->status().noticeId, "save.unwritable") << "the notice stays";
    EXPECT_FALSE(unkept->Flush()) << "nothing was kept";
}

// What the open must make of the damage. The test picks its checks on kind, notice and kept file
// by this value.
enum class Expect_
{
    RecoveredAside,
    RecoveredMissing,
    LoadedInPlace
};

struct DamageCase
{
    const char* name;
    std::function<void(const Place&)> damage;
    Expect_ outcome;
    // googletest finds this by argument lookup and prints the case's name in place of the object's
    // raw bytes.
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedSave : public ::testing::TestWithParam<DamageCase>
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "brickfield-damaged-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        place.dir = pattern;
        place.file = place.dir / "save.db";
    }
    void TearDown() override { fs::remove_all(place.dir); }
    Place place;
};

// The backup and the damaged file are read as bytes before the store sees them, then compared
// after the open. The store must hold kProgress again, be played through the scenes, accept a
// write, and open as Ok the next time.
TEST_P(DamagedSave, OriginalKeptBackupKeptPlayerToldGamePlaysOn)
{
    MakeGoodSave(place);
    const std::string backupBefore = ReadBytes(place.backup());
    GetParam().damage(place);
    // exists follows links, so a dangling symlink counts as no file here and its bytes are not
    // compared.
    const bool hadFile = fs::exists(place.file);
    const std::string original = hadFile ? ReadBytes(place.file) : "";

    {
        auto store = SaveStore::Open(place.file);
        EXPECT_NE(store->status().notice, "");
        Expect(*store, "after the open");
        if (GetParam().outcome == Expect_::RecoveredAside) {
            EXPECT_EQ(store->status().kind, Kind::RecoveredFromBackup);
            ASSERT_NE(store->status().movedAside, "");
            EXPECT_EQ(ReadBytes(store->status().movedAside), original) << "kept aside byte for byte";
        } else if (GetParam().outcome == Expect_::RecoveredMissing) {
            EXPECT_EQ(store->status().kind, Kind::RecoveredFromBackup);
            EXPECT_EQ(store->status().noticeId, "save.missing");
            if (hadFile) {
                EXPECT_EQ(ReadBytes(store->status().movedAside), original);
            }
            // movedAside's name is looked up beside the save; only the DanglingSymlink case puts a
            // link there. is_symlink looks at the link itself, so it works though the target does
            // not exist.
            if (fs::is_symlink(place.file.parent_path() / fs::path(store->status().movedAside).filename())) {
                EXPECT_EQ(fs::read_symlink(store->status().movedAside), place.dir / "moved" / "save.db")
                    << "the link is kept as it was";
            }
        }
        EXPECT_EQ(ReadBytes(place.backup()), backupBefore) << "the open never touches a backup it did not check";
        ExpectToldAndPlaysOn(*store);
        store->Write(Keys::Coin, 1500);
        EXPECT_TRUE(store->Flush());
    }
    // The first store went out of scope above, which frees the save; a second store opened beside
    // it would report InUse.
    auto store = SaveStore::Open(place.file);
    EXPECT_EQ(store->status().kind, Kind::Ok);
    EXPECT_EQ(store->Read(Keys::Coin, 0), 1500) << "play after the damage was saved";
    EXPECT_EQ(store->Read(Keys::CLEAR, 0), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedSave,
    ::testing::Values(
        DamageCase{"Truncated",
                   [](const Place& p) {
                       std::string b = ReadBytes(p.file);
                       // Cuts inside a page: 12288 bytes would become 6144 + 100 = 6244, past the
                       // first 4096-byte page and partway into the second. The header at the front
                       // stays whole.
                       WriteBytes(p.file, b.substr(0, b.size() / 2 + 100));
                   },
                   Expect_::RecoveredAside},
        DamageCase{"ZeroFilled", [](const Place& p) { WriteBytes(p.file, std::string(fs::file_size(p.file), '\0')); },
                   Expect_::RecoveredAside},
        DamageCase{"Empty", [](const Place& p) { WriteBytes(p.file, ""); }, Expect_::RecoveredMissing},
        DamageCase{"MissingWithABackup", [](const Place& p) { fs::remove(p.file); }, Expect_::RecoveredMissing},
        DamageCase{"InterruptedRestore",
                   [](const Place& p) {
                       // Killed after the move aside, mid-way through the copy of the backup.
                       std::string b = ReadBytes(p.backup());
                       fs::rename(p.file, p.dir / "save.db.corrupt-earlier");
                       // Half a backup must not be taken for a finished restore; the whole backup
                       // is still there to copy again.
                       WriteBytes(p.dir / "save.db.restore.tmp", b.substr(0, b.size() / 2));
                   },
                   Expect_::RecoveredMissing},
        DamageCase{"RandomBytes",
                   [](const Place& p) {
                       std::mt19937 rng(5);
                       std::string b(8192, '\0');
                       for (char& c : b)
                           c = static_cast<char>(rng());
                       WriteBytes(p.file, b);
                   },
                   Expect_::RecoveredAside},
        DamageCase{"BitFlippedPages",
                   [](const Place& p) {
                       std::string b = ReadBytes(p.file);
                       // Starts at the second page to leave the first, with the SQLite header,
                       // intact. A table leaf's type 0x0d becomes 0x57 and an index leaf's 0x0a
                       // becomes 0x50, neither of which SQLite accepts.
                       for (size_t page = 4096; page < b.size(); page += 4096)
                           b[page] = static_cast<char>(b[page] ^ 0x5a); // the b-tree page type byte
                       WriteBytes(p.file, b);
                   },
                   Expect_::RecoveredAside},
        DamageCase{"TableIndexMismatch", [](const Place& p) { BreakIndex(p.file); }, Expect_::RecoveredAside},
        DamageCase{"ForeignSqliteFile",
                   [](const Place& p) {
                       fs::remove(p.file);
                       sqlite3* db = nullptr;
                       sqlite3_open(p.file.c_str(), &db);
                       sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('hello');", nullptr,
                                    nullptr, nullptr);
                       sqlite3_close(db);
                   },
                   Expect_::RecoveredAside},
        DamageCase{"NotSqlite", [](const Place& p) { WriteBytes(p.file, "coins=1234\nclear=7\n"); },
                   Expect_::RecoveredAside},
        DamageCase{"DanglingSymlink",
                   [](const Place& p) {
                       fs::remove(p.file);
                       // The directory "moved" is never created, so the link points at nothing and
                       // the save counts as missing.
                       fs::create_symlink(p.dir / "moved" / "save.db", p.file);
                   },
                   Expect_::RecoveredMissing},
        DamageCase{"SqliteWithoutTable",
                   [](const Place& p) {
                       fs::remove(p.file);
                       sqlite3* db = nullptr;
                       sqlite3_open(p.file.c_str(), &db);
                       // SQLite leaves a new file at zero bytes until something is written. Making
                       // and dropping a table gives a real database with no tables, which counts
                       // as missing, not as foreign.
                       sqlite3_exec(db, "CREATE TABLE t (x); DROP TABLE t;", nullptr, nullptr, nullptr);
                       sqlite3_close(db);
                   },
                   Expect_::RecoveredMissing},
        DamageCase{"TableDropped",
                   [](const Place& p) {
                       sqlite3* db = nullptr;
                       sqlite3_open(p.file.c_str(), &db);
                       sqlite3_exec(db, "DROP TABLE save", nullptr, nullptr, nullptr);
                       sqlite3_close(db);
                   },
                   Expect_::RecoveredAside},
        DamageCase{"TableWithoutRows",
                   [](const Place& p) {
                       sqlite3* db = nullptr;
                       sqlite3_open(p.file.c_str(), &db);
                       // The table stays but holds no keys. An empty save beside a backup with
                       // progress is treated like a missing one.
                       sqlite3_exec(db, "DELETE FROM save", nullptr, nullptr, nullptr);
                       sqlite3_close(db);
                   },
                   Expect_::RecoveredMissing}),
    [](const auto& info) { return std::string(info.param.name); });

// A child process opens the broken save, restores it and is killed. The file is whole by then, so
// the parent's open reports the recovery only because the player was never told; the open after
// that is silent.
TEST(SaveNotice, ARestoreTheGameDidNotLiveToTellIsToldAtTheNextStart)
{
    std::string pattern = (fs::temp_directory_path() / "brickfield-untold-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Place p{pattern, fs::path(pattern) / "save.db"};
    MakeGoodSave(p);
    WriteBytes(p.file, "not a save");
    // Empties the buffer so that fork does not hand the child a copy of unprinted output.
    std::fflush(stdout);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        auto store = SaveStore::Open(p.file); // restores, then dies before anything is shown
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string aside;
    {
        auto store = SaveStore::Open(p.file);
        EXPECT_EQ(store->status().kind, Kind::RecoveredFromBackup);
        EXPECT_EQ(store->status().noticeId, "save.recovered");
        aside = store->status().movedAside;
        EXPECT_EQ(ReadBytes(aside), "not a save") << "and where the file was put";
        Expect(*store, "restored");
    }
    auto store = SaveStore::Open(p.file);
    EXPECT_EQ(store->status().kind, Kind::Ok) << "told once is enough";
    EXPECT_EQ(store->status().notice, "");
    fs::remove_all(p.dir);
}

// With the save and the backup both unreadable there is nothing to restore: the first start is
// fresh and the second finds a good save. Through both, the bad backup must survive under another
// name.
TEST(SaveBackup, ADamagedBackupIsMovedAsideBeforeANewOneTakesItsName)
{
    std::string pattern = (fs::temp_directory_path() / "brickfield-badbackup-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Place p{pattern, fs::path(pattern) / "save.db"};
    MakeGoodSave(p);
    std::string damaged = ReadBytes(p.backup());
    // The text is 16 characters long, the length of SQLite's magic string, so only the header is
    // ruined and the size stays the same.
    damaged.replace(0, 16, "not a database!!");
    WriteBytes(p.backup(), damaged);
    WriteBytes(p.file, "not a save");
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        auto store = SaveStore::Open(p.file);
        EXPECT_EQ(store->status().kind, start == 1 ? Kind::StartedFresh : Kind::Ok);
        store->Write(Keys::Coin, 10 * start);
        EXPECT_TRUE(store->Flush());
    }
    int kept = 0;
    // Counts only exact copies: a changed copy adds 0 and a second copy would make 2, and either
    // fails the check.
    for (auto& entry : fs::directory_iterator(p.dir))
        if (entry.path().filename().string().starts_with("save.db.bak.corrupt-"))
            kept += ReadBytes(entry.path()) == damaged;
    EXPECT_EQ(kept, 1) << "the damaged backup is kept byte for byte";
    fs::remove_all(p.dir);
}

// A whole save with less progress than the backup is opened as it is, but the backup stays
// unchanged through two opens and a round of menu writes. Only a changed coin count, standing for
// play, lets it be replaced.
TEST(SaveBackup, AStoreHoldingLessNeverReplacesTheBackupBeforePlay)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, int>> save; // an older or foreign copy put in the save's place
    };
    const Case cases[] = {
        {"fewer keys", {{Keys::Coin, 5}}},
        {"the same keys, fewer clears",
         {{Keys::Coin, 1234}, {Keys::CLEAR, 0}, {Keys::Long_Qua, 3}, {Keys::LongLevel, 4}, {Keys::Unlock(7), 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pattern = (fs::temp_directory_path() / "brickfield-backup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Place p{pattern, fs::path(pattern) / "save.db"};
        MakeGoodSave(p);
        const std::string backup = ReadBytes(p.backup());
        fs::remove(p.file);
        {
            // Made under another name so that building it cannot touch the good backup, then
            // renamed into place once closed.
            auto store = SaveStore::Open(p.dir / "other.db");
            for (auto& [key, value] : c.save)
                store->Write(key, value);
        }
        fs::rename(p.dir / "other.db", p.file);
        fs::remove(p.dir / "other.db.bak");
        {
            auto store = SaveStore::Open(p.file);
            EXPECT_EQ(store->Read(Keys::Coin, 0), c.save[0].second);
            EXPECT_EQ(ReadBytes(p.backup()), backup);
        }
        {
            auto store = SaveStore::Open(p.file);
            EXPECT_EQ(ReadBytes(p.backup()), backup) << "opening again is still not play";
            // What the title's play button and a menu visit write.
            for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::StageLevel, Keys::CountUP})
                store->Write(key, 1);
            EXPECT_TRUE(store->Flush());
            EXPECT_EQ(ReadBytes(p.backup()), backup) << "going through the menus is not play either";
            // 6 differs from both starting values, 5 and 1234, so finding it in the backup below
            // proves a new copy was made.
            store->Write(Keys::Coin, 6);
            EXPECT_TRUE(store->Flush());
        }
        EXPECT_EQ(Sql(p.backup(), "SELECT value FROM save WHERE key = 'Coin'"), "6") << "after play the backup follows";
        fs::remove_all(p.dir);
    }
}

} // namespace
