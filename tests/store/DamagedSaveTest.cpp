// A save that is damaged, missing or cannot be written: the original is kept
// byte for byte, the backup is never lost, the player is told in the scene,
// and the game plays on.
#include "harness/GameHarness.h"

#include "engine/UiLayout.h"
#include "store/FileBytes.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = StoreStatus::Kind;

namespace {

std::string Sql(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            if (const unsigned char* t = sqlite3_column_text(stmt, 0))
                answer = reinterpret_cast<const char*>(t);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return answer;
}

/// The progress every case starts from: what the backup holds, and the save too.
const std::vector<std::pair<std::string, int>> kProgress = {
    {Keys::Coin, 1234}, {Keys::CLEAR, 7}, {Keys::Long_Qua, 3}, {Keys::LongLevel, 4}, {Keys::Unlock(7), 1}};

void Expect(const SaveStore& store, const char* what)
{
    for (auto& [key, value] : kProgress)
        EXPECT_EQ(store.Read(key, -1), value) << key << " " << what;
}

struct Place
{
    fs::path dir;
    fs::path file;
    fs::path backup() const { return file.string() + ".bak"; }
};

/// A save with the progress and its backup, both whole.
void MakeGoodSave(const Place& p)
{
    {
        auto store = SaveStore::Open(p.file);
        for (auto& [key, value] : kProgress)
            store->Write(key, value);
    }
    auto store = SaveStore::Open(p.file); // this open writes the backup
    ASSERT_EQ(store->status().kind, Kind::Ok);
}

/// Flips the last letter of "Coin" in the key index only: the table and its index disagree.
void BreakIndex(const fs::path& file)
{
    int root = std::stoi(Sql(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_save_1'"));
    int pageSize = std::stoi(Sql(file, "PRAGMA page_size"));
    std::string bytes = ReadBytes(file);
    const size_t page = static_cast<size_t>(root - 1) * pageSize;
    size_t at = bytes.find("Coin", page);
    ASSERT_LT(at, page + pageSize);
    bytes[at + 3] = 'm';
    WriteBytes(file, bytes);
    ASSERT_EQ(Sql(file, "PRAGMA quick_check"), "ok") << "a mismatch the quick check does not see";
    ASSERT_NE(Sql(file, "PRAGMA integrity_check"), "ok");
}

bool IsRoot()
{
    return geteuid() == 0;
}

/// Runs `body` as an ordinary user, since the superuser writes wherever it likes.
void AsOrdinaryUser(const fs::path& dir, const std::function<void()>& body)
{
    if (!IsRoot()) {
        body();
        return;
    }
    for (auto& entry : fs::recursive_directory_iterator(dir))
        ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(90);
        body();
        fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the ordinary user's part failed (see above)";
}

/// The scene shows the notice, and the game can be played from title to a stage.
void ExpectToldAndPlaysOn(SaveStore& store)
{
    GameHarness game{{.scene = ""}};
    SaveStore::SetCurrent(&store);
    game.engine().LoadSceneNow("title");
    game.RunFrames(2);
    EXPECT_FALSE(game.Label("SaveNotice").empty()) << "the player is told";
    game.RunFor(5); // the play button is ready by then at the latest
    game.Click("PlayButton");
    game.RunFrames(1);
    if (game.Find("NoThanksButton")) // the day's bonus came first
        game.Click("NoThanksButton");
    game.RunFrames(3);
    if (game.FindAny("Stage1")) {
        game.Click("Stage1");
        game.RunFor(1.0);
        EXPECT_EQ(game.engine().activeScene(), "Play");
    }
    SaveStore::SetCurrent(nullptr);
}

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
            SaveStore::SetCurrent(nullptr);
        }
        fs::remove_all(place.dir);
    }
}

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
                const float x = n.rect.x + n.rect.width / 2, y = n.rect.y + n.rect.height / 2;
                if (!b || !b->interactable || x < plate.x || x > plate.x + plate.width || y < plate.y ||
                    y > plate.y + plate.height)
                    continue;
                ++under;
                EXPECT_TRUE(layout.Reaches(*n.object)) << n.object->name;
            }
            if (std::string(scene) == "menu") {
                EXPECT_GT(under, 0) << "the stage list's first row lies under the notice";
            }
        }
        SaveStore::SetCurrent(nullptr);
    }
    fs::remove_all(place.dir);
}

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

TEST_P(DamagedSave, OriginalKeptBackupKeptPlayerToldGamePlaysOn)
{
    MakeGoodSave(place);
    const std::string backupBefore = ReadBytes(place.backup());
    GetParam().damage(place);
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
            if (hadFile) {
                EXPECT_EQ(ReadBytes(store->status().movedAside), original);
            }
        }
        EXPECT_EQ(ReadBytes(place.backup()), backupBefore) << "the open never touches a backup it did not check";
        ExpectToldAndPlaysOn(*store);
        store->Write(Keys::Coin, 1500);
        EXPECT_TRUE(store->Flush());
    }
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
                   Expect_::RecoveredAside}),
    [](const auto& info) { return std::string(info.param.name); });

class UnwritableSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "brickfield-unwritable-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        place.dir = pattern;
        place.file = place.dir / "save.db";
    }
    void TearDown() override
    {
        chmod(place.dir.c_str(), 0755);
        fs::remove_all(place.dir);
    }

    /// Opened while writing is impossible: progress loaded, player told, play
    /// kept in memory; once `mend` runs, the writes reach the file.
    static void PlaysOnAndSavesOnceMended(const Place& p, const std::function<void()>& mend,
                                          const StoreOptions& options = {})
    {
        const std::string backupBefore = ReadBytes(p.backup());
        auto store = SaveStore::Open(p.file, options);
        EXPECT_EQ(store->status().kind, Kind::Unwritable);
        EXPECT_TRUE(store->status().savingFails);
        Expect(*store, "loaded although it cannot be written");
        ExpectToldAndPlaysOn(*store);
        store->Write(Keys::Coin, 1600);
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(ReadBytes(p.backup()), backupBefore);

        mend();
        store->Write(Keys::CLEAR, 8);
        EXPECT_TRUE(store->Flush()) << "writes are tried again";
        store->EndOfFrame(100);
        EXPECT_FALSE(store->status().savingFails);
        EXPECT_NE(store->status().notice, "") << "the player hears that saving works again";
        store->EndOfFrame(120);
        EXPECT_EQ(store->status().notice, "") << "and that news passes";
        store.reset();

        auto again = SaveStore::Open(p.file);
        EXPECT_EQ(again->Read(Keys::Coin, 0), 1600);
        EXPECT_EQ(again->Read(Keys::CLEAR, 0), 8);
        EXPECT_EQ(again->Read(Keys::Long_Qua, 0), 3);
    }
    Place place;
};

TEST_F(UnwritableSave, LockedByAnotherProgram)
{
    for (const bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "threaded" : "inline");
        for (const char* suffix : {"", "-wal", "-shm", ".bak"})
            fs::remove(place.file.string() + suffix);
        MakeGoodSave(place);
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(place.file.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        PlaysOnAndSavesOnceMended(place,
                                  [&] {
                                      sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
                                      sqlite3_close(holder);
                                  },
                                  {.threaded = threaded, .busyTimeout = 50ms, .retryInterval = 50ms});
    }
}

TEST_F(UnwritableSave, ReadOnlyFolder)
{
    MakeGoodSave(place);
    AsOrdinaryUser(place.dir, [&] {
        ASSERT_EQ(chmod(place.dir.c_str(), 0555), 0);
        PlaysOnAndSavesOnceMended(place, [&] { chmod(place.dir.c_str(), 0755); });
    });
}

TEST_F(UnwritableSave, ReadOnlyFile)
{
    MakeGoodSave(place);
    AsOrdinaryUser(place.dir, [&] {
        ASSERT_EQ(chmod(place.file.c_str(), 0444), 0);
        PlaysOnAndSavesOnceMended(place, [&] {
            // as a player would mend it: the save and the files SQLite keeps beside it
            for (auto& entry : fs::directory_iterator(place.dir))
                chmod(entry.path().c_str(), 0644);
        });
    });
}

TEST_F(UnwritableSave, SavePathIsAFolderPlaysOnFromTheBackup)
{
    MakeGoodSave(place);
    const std::string backupBefore = ReadBytes(place.backup());
    fs::remove(place.file);
    fs::create_directories(place.file / "inside");
    auto store = SaveStore::Open(place.file);
    EXPECT_EQ(store->status().kind, Kind::Unwritable);
    Expect(*store, "from the backup");
    ExpectToldAndPlaysOn(*store);
    store->Write(Keys::Coin, 1700);
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(fs::is_directory(place.file / "inside"));
    EXPECT_EQ(ReadBytes(place.backup()), backupBefore);
}

/// A small filesystem of its own, so the disk can be filled without harm.
class FullDisk : public UnwritableSave
{
protected:
    void SetUp() override
    {
        UnwritableSave::SetUp();
        if (!IsRoot() || mount("tmpfs", place.dir.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "needs the right to mount a small tmpfs";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            umount2(place.dir.c_str(), MNT_DETACH);
        UnwritableSave::TearDown();
    }
    /// Fills the disk to the last byte.
    void Fill()
    {
        std::ofstream out(place.dir / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (out.write(block.data(), block.size()))
            ;
        out.close();
        std::ofstream tail(place.dir / "filler-tail", std::ios::binary);
        while (tail.put('x'))
            ;
    }
    void Free()
    {
        fs::remove(place.dir / "filler");
        fs::remove(place.dir / "filler-tail");
    }
    bool mounted = false;
};

TEST_F(FullDisk, OpenedOnAFullDisk)
{
    MakeGoodSave(place);
    Fill();
    PlaysOnAndSavesOnceMended(place, [&] { Free(); });
}

TEST_F(FullDisk, FillsUpMidGame)
{
    MakeGoodSave(place);
    auto store = SaveStore::Open(place.file);
    ASSERT_EQ(store->status().kind, Kind::Ok);
    const std::string backupBefore = ReadBytes(place.backup());
    Fill();
    // Enough to need new pages: a full disk refuses them.
    for (int i = 0; i < 300; ++i)
        store->Write("filler key number " + std::to_string(i), i);
    EXPECT_FALSE(store->Flush());
    store->EndOfFrame(1);
    EXPECT_TRUE(store->status().savingFails);
    EXPECT_NE(store->status().notice, "");
    EXPECT_EQ(store->Read(Keys::Coin, 0), 1234) << "play goes on in memory";
    Free();
    store->Write(Keys::Coin, 1800);
    EXPECT_TRUE(store->Flush());
    store->EndOfFrame(2);
    EXPECT_FALSE(store->status().savingFails);
    store.reset();
    auto again = SaveStore::Open(place.file);
    EXPECT_EQ(again->Read(Keys::Coin, 0), 1800);
    EXPECT_EQ(again->Read("filler key number 299", 0), 299);
    EXPECT_NE(ReadBytes(place.backup()), "") << backupBefore.size();
}

TEST_F(FullDisk, EverySceneShowsTheNoticeWhileSavingFails)
{
    auto store = SaveStore::Open(place.file);
    ASSERT_EQ(store->status().kind, Kind::Ok);
    GameHarness game{{.scene = ""}};
    SaveStore::SetCurrent(store.get());
    store->Write(Keys::StageLevel, 3);
    int round = 0;
    for (const char* scene : {"title", "menu", "Play", "Complete"}) {
        SCOPED_TRACE(scene);
        game.engine().LoadSceneNow(scene);
        game.RunFrames(2);
        EXPECT_EQ(game.Find("SaveNotice"), nullptr) << "nothing to tell while saving works";
        Fill();
        for (int i = 0; i < 300; ++i)
            store->Write("filler " + std::to_string(round) + " " + std::to_string(i), i);
        EXPECT_FALSE(store->Flush());
        game.RunFrames(2);
        ASSERT_NE(game.Find("SaveNotice"), nullptr);
        EXPECT_NE(game.Label("SaveNotice").find("cannot be saved"), std::string::npos);
        Free();
        store->Write(Keys::Coin, ++round);
        EXPECT_TRUE(store->Flush());
        game.RunFrames(2);
        EXPECT_NE(game.Label("SaveNotice").find("works again"), std::string::npos);
        game.RunFor(9);
        EXPECT_EQ(game.Find("SaveNotice"), nullptr) << "the good news passes";
    }
    SaveStore::SetCurrent(nullptr);
}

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
            store->Write(Keys::Coin, 6);
            EXPECT_TRUE(store->Flush());
        }
        EXPECT_EQ(Sql(p.backup(), "SELECT value FROM save WHERE key = 'Coin'"), "6") << "after play the backup follows";
        fs::remove_all(p.dir);
    }
}

} // namespace
