/*
 * Drives SaveStore against real files in temporary directories and checks what reaches the disk,
 * by reopening the store or by reading the file through SQLite's own calls. The cases follow a
 * value from a write in memory through a frame's end, a quick commit or a flush to the file,
 * including when the process is killed or another connection holds the lock. Others open
 * unreadable files, broken backups and places that cannot be written. Stores are closed before the
 * same save is opened again, because an open store keeps others out.
 */
#include "store/FileBytes.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = StoreStatus::Kind;

namespace {

// Equal seeds give equal bytes, so a test can make the content again to compare it instead of
// keeping a copy.
std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

/// Runs SQL on a database of someone else's making.
void MakeDatabase(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

/// What another reader of the file sees, bypassing the store.
std::optional<int> ValueOnDisk(const fs::path& file, const std::string& key)
{
    sqlite3* db = nullptr;
    // Stays empty when the file or the key is missing, which keeps "not on disk" apart from a
    // stored 0.
    std::optional<int> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM save WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                value = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

std::string JournalMode(const fs::path& file)
{
    sqlite3* db = nullptr;
    std::string mode;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return mode;
}

// Commits may land on the writer thread a little later, so this polls for up to 5 seconds. The
// last look after the loop decides, so a commit that lands right at the deadline still counts.
bool WaitForCommits(const SaveStore& store, long count)
{
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (store.CommitCount() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return store.CommitCount() >= count;
}

class SaveStoreFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "brickfield-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The data directory is not made here: an open at this path has to create it, and tests
        // that put a file there first make it themselves.
        file = dir / "data" / "save.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path file;
};

} // namespace

TEST_F(SaveStoreFile, ValuesSurviveCloseAndReopen)
{
    std::vector<std::pair<std::string, int>> written;
    {
        auto store = SaveStore::Open(file);
        EXPECT_EQ(store->status().kind, Kind::Ok);
        EXPECT_EQ(store->status().notice, "");
        EXPECT_EQ(store->Read(Keys::Coin, 0), 0);
        EXPECT_EQ(store->Read(Keys::LongLevel, 1), 1);

        store->Write(Keys::Coin, 120);
        store->Write(Keys::Coin, 4500); // the last value wins
        store->Write(Keys::CLEAR, 12);
        store->Write(Keys::Unlock(7), 1);
        store->Write("Zero", 0); // a written 0 is not a missing key
        // The quotes and SQL in this key would break a statement or drop the table if the store
        // pasted keys into its SQL.
        store->Write("odd 'key'; DROP TABLE save; --", INT_MIN);
        store->Write("Ünïcödé", INT_MAX);
        EXPECT_EQ(store->Read(Keys::Coin, 0), 4500) << "a read in the same frame sees the write";
        written = store->Entries();
    }
    EXPECT_EQ(JournalMode(file), "wal");

    auto store = SaveStore::Open(file);
    EXPECT_EQ(store->status().kind, Kind::Ok);
    EXPECT_EQ(store->Entries(), written);
    EXPECT_EQ(store->Read("Zero", 9), 0);
    EXPECT_EQ(store->Read(Keys::UpLevel, 1), 1) << "never written: the fallback";
    EXPECT_EQ(store->Read(Keys::Unlock(8), -1), -1);
}

/// The writer thread and the inline committer (the browser's) keep the same promises.
class SaveStoreCommitter : public SaveStoreFile, public ::testing::WithParamInterface<bool>
{
};

// Game time is passed in by hand: A commits at 10.0, B must still wait at 10.1, only 0.1 s later,
// and goes out at 10.26, when 0.26 s have passed. CommitSoon and Flush do not wait for the clock.
TEST_P(SaveStoreCommitter, EndOfFrameCommitsAtMostEveryQuarterSecondAndCommitSoonAtOnce)
{
    int copies = 0; // what the browser's copy to its storage would see
    auto store = SaveStore::Open(file, {.threaded = GetParam()});
    store->SetOnCommit([&] { ++copies; });
    store->Write("A", 1);
    store->EndOfFrame(10.0);
    ASSERT_TRUE(WaitForCommits(*store, 1));
    EXPECT_EQ(ValueOnDisk(file, "A"), 1);

    store->Write("B", 2);
    store->EndOfFrame(10.1);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(store->CommitCount(), 1);
    EXPECT_EQ(ValueOnDisk(file, "B"), std::nullopt);

    store->EndOfFrame(10.26);
    ASSERT_TRUE(WaitForCommits(*store, 2));
    EXPECT_EQ(ValueOnDisk(file, "B"), 2);

    store->Write("C", 3);
    store->CommitSoon();
    ASSERT_TRUE(WaitForCommits(*store, 3));
    EXPECT_EQ(ValueOnDisk(file, "C"), 3);

    store->Write("D", 4);
    store->Flush();
    EXPECT_EQ(ValueOnDisk(file, "D"), 4);
    // The four are the commits of A, B, C and D. With a writer thread the callback has not run by
    // this point.
    EXPECT_EQ(copies, GetParam() ? 0 : 4) << "inline, every commit is copied out at once";
}

// An outside connection holds the write lock, so a flush fails; after the lock is released,
// EndOfFrame alone must bring the value to the disk.
TEST_P(SaveStoreCommitter, WritesThatFailedAreTriedAgainUntilTheyLand)
{
    // A short retry, so the test waits on nothing the store would not.
    const StoreOptions options{.threaded = GetParam(), .busyTimeout = 20ms, .retryInterval = 30ms};
    {
        auto store = SaveStore::Open(file, options);
        store->Write(Keys::Coin, 1);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // In WAL mode this shuts out other writers but not readers, so the store below can still read
    // 1 while its write of 2 is blocked.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto store = SaveStore::Open(file, options);
    EXPECT_EQ(store->Read(Keys::Coin, 0), 1);
    store->Write(Keys::Coin, 2);
    EXPECT_FALSE(store->Flush());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Nothing new is written: the retry alone carries the held-back value to the disk.
    for (double now = 1; now < 100 && ValueOnDisk(file, Keys::Coin) != 2; now += 0.05) {
        // Each lap adds 0.05 s of game time and 5 ms of real time. From 1 to 100 that is about
        // 1980 laps, so a value that never lands ends in a failure and not in an endless loop.
        store->EndOfFrame(now);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(ValueOnDisk(file, Keys::Coin), 2);
}

INSTANTIATE_TEST_SUITE_P(Store, SaveStoreCommitter, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Threaded" : "Inline"; });

// The child writes a growing counter (and a shadow of it in the same frame) and
// reports each value whose Flush returned; it is killed at random moments.
TEST_F(SaveStoreFile, KilledProcessKeepsEveryConfirmedCommit)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Kept across rounds, as each child goes on counting from the value the last one left in the
    // same file.
    int confirmed = 0;

    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto store = SaveStore::Open(file);
            if (store->status().kind != Kind::Ok)
                _exit(3);
            int n = store->Read("Counter", 0);
            // Already on disk, so it also tells the parent that the open is over.
            if (write(fds[1], &n, sizeof n) != sizeof n)
                _exit(4);
            double now = 0;
            auto stop = std::chrono::steady_clock::now() + 5s;
            while (std::chrono::steady_clock::now() < stop) {
                ++n;
                store->Write("Counter", n);
                store->Write("Shadow", n);
                now += 0.05;
                store->EndOfFrame(now);
                // Mixes the ways to commit: at 0.05 s a frame an ordinary commit falls due about
                // every 5 frames, CommitSoon runs at 5, 10, 15 and Flush at 7, 14, 21, so a kill
                // can fall into different stages.
                if (n % 5 == 0)
                    store->CommitSoon();
                if (n % 7 == 0) {
                    store->Flush();
                    if (write(fds[1], &n, sizeof n) != sizeof n)
                        _exit(4);
                }
            }
            _exit(0);
        }
        // Needed for the drain loop below: as long as the parent held a write end, the read would
        // never see the end of the pipe.
        close(fds[1]);
        // Kills during the open are the kill test's; here the clock starts once the child plays, so a slow
        // open on a loaded machine cannot use up the whole window before anything was confirmed.
        int opened = 0;
        if (read(fds[0], &opened, sizeof opened) == sizeof opened)
            confirmed = std::max(confirmed, opened);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(10, 120)(rng)));
        kill(child, SIGKILL);
        int wstatus = 0;
        waitpid(child, &wstatus, 0);
        ASSERT_TRUE(WIFSIGNALED(wstatus)) << "child ended by itself with " << WEXITSTATUS(wstatus);
        int n = 0;
        // Takes what the child reported before it died. Writes this small to a pipe are not split,
        // so a number is there whole or not at all.
        while (read(fds[0], &n, sizeof n) == sizeof n)
            confirmed = std::max(confirmed, n);
        close(fds[0]);

        auto store = SaveStore::Open(file);
        ASSERT_EQ(store->status().kind, Kind::Ok) << "round " << round;
        int counter = store->Read("Counter", 0);
        // May be higher: a commit can land just before the kill, with no time left to report it.
        EXPECT_GE(counter, confirmed) << "round " << round;
        EXPECT_EQ(store->Read("Shadow", 0), counter) << "a commit is all or nothing";
    }
    // Guards against a run in which nothing was ever confirmed and the checks above proved
    // nothing.
    EXPECT_GT(confirmed, 0);
}

struct UnreadableCase
{
    const char* name;
    void (*make)(const fs::path& file);
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableSave : public SaveStoreFile, public ::testing::WithParamInterface<UnreadableCase>
{
};

// With no usable backup, the store moves the file aside with its bytes unchanged, starts empty,
// and saves a new game that the next open accepts as normal.
TEST_P(UnreadableSave, IsMovedAsideUntouchedAndPlayStartsFresh)
{
    fs::create_directories(file.parent_path());
    GetParam().make(file);
    const std::string original = ReadBytes(file);
    ASSERT_FALSE(original.empty());

    {
        auto store = SaveStore::Open(file);
        EXPECT_EQ(store->status().kind, Kind::StartedFresh);
        EXPECT_NE(store->status().notice, "");
        ASSERT_NE(store->status().movedAside, "");
        EXPECT_EQ(ReadBytes(store->status().movedAside), original);
        EXPECT_TRUE(store->Entries().empty());
        store->Write(Keys::Coin, 30);
    }
    auto store = SaveStore::Open(file);
    EXPECT_EQ(store->status().kind, Kind::Ok);
    EXPECT_EQ(store->Read(Keys::Coin, 0), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Store, UnreadableSave,
    ::testing::Values(UnreadableCase{"RandomBytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
                      UnreadableCase{"ForeignSchema",
                                     [](const fs::path& f) {
                                         MakeDatabase(f, "CREATE TABLE players (name TEXT, score REAL);"
                                                         "INSERT INTO players VALUES ('ann', 3.5);");
                                     }},
                      UnreadableCase{"SameTableNameOtherColumns",
                                     [](const fs::path& f) {
                                         // The table name alone must not be enough: the columns
                                         // here are slot and blob, where a save has key and value.
                                         MakeDatabase(f, "CREATE TABLE save (slot INTEGER PRIMARY KEY, blob BLOB);"
                                                         "PRAGMA application_id=1114794854; PRAGMA user_version=1;");
                                     }},
                      UnreadableCase{"DamagedSave",
                                     [](const fs::path& f) {
                                         {
                                             auto store = SaveStore::Open(f);
                                             for (int i = 0; i < 400; ++i)
                                                 store->Write("a fairly long key to fill pages " + std::to_string(i),
                                                              i);
                                         }
                                         std::string bytes = ReadBytes(f);
                                         ASSERT_GT(bytes.size(), 3 * 4096u);
                                         // Overwrites bytes 4096 to 4159, the start of the second
                                         // page. The first page and its header stay readable, so
                                         // the damage shows only further in.
                                         for (size_t i = 4096; i < 4096 + 64; ++i)
                                             bytes[i] = static_cast<char>(0xA5);
                                         WriteBytes(f, bytes);
                                         // Without this the store could recover from a backup, and
                                         // the case expects a fresh start.
                                         fs::remove(fs::path(f.string() + ".bak"));
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// The backup lags one session behind: it is made from the 100 coins found at the second open, so
// the 200 written after that are lost with the broken file and 100 comes back.
TEST_F(SaveStoreFile, UnreadableSaveIsReplacedByTheLastGoodBackup)
{
    {
        auto store = SaveStore::Open(file);
        store->Write(Keys::Coin, 100);
    }
    {
        // This open backs up the file holding 100 coins.
        auto store = SaveStore::Open(file);
        store->Write(Keys::Coin, 200);
    }
    WriteBytes(file, RandomBytes(4096, 2));
    const std::string broken = ReadBytes(file);
    {
        auto store = SaveStore::Open(file);
        EXPECT_EQ(store->status().kind, Kind::RecoveredFromBackup);
        EXPECT_NE(store->status().notice, "");
        EXPECT_EQ(ReadBytes(store->status().movedAside), broken);
        EXPECT_EQ(store->Read(Keys::Coin, 0), 100);
        store->Write(Keys::Coin, 150);
    }
    {
        auto store = SaveStore::Open(file);
        EXPECT_EQ(store->status().kind, Kind::Ok);
        EXPECT_EQ(store->Read(Keys::Coin, 0), 150);
    }

    // With the backup broken as well, play starts fresh; both broken files stay.
    WriteBytes(file, RandomBytes(4096, 3));
    WriteBytes(file.string() + ".bak", RandomBytes(4096, 4));
    auto store = SaveStore::Open(file);
    EXPECT_EQ(store->status().kind, Kind::StartedFresh);
    EXPECT_EQ(ReadBytes(store->status().movedAside), RandomBytes(4096, 3));
    EXPECT_TRUE(store->Entries().empty());
}

// Two places that cannot hold a save: a path whose parent is a plain file, and a path that is
// itself a directory. Writes then live in memory only, and nothing already there may be changed.
TEST_F(SaveStoreFile, UnwritablePlaceKeepsPlayingInMemory)
{
    fs::path blocker = dir / "a-file";
    WriteBytes(blocker, "not a directory");
    fs::path directoryAsSave = dir / "save-is-a-dir";
    fs::create_directories(directoryAsSave / "inside");

    for (const fs::path& target : {blocker / "brickfield" / "save.db", directoryAsSave}) {
        SCOPED_TRACE(target);
        auto store = SaveStore::Open(target);
        EXPECT_EQ(store->status().kind, Kind::Unwritable);
        EXPECT_NE(store->status().notice, "");
        EXPECT_EQ(store->Read(Keys::Coin, 7), 7);
        store->Write(Keys::Coin, 40);
        store->EndOfFrame(1.0);
        store->CommitSoon();
        store->Flush();
        EXPECT_EQ(store->Read(Keys::Coin, 0), 40);
        EXPECT_EQ(store->CommitCount(), 0);
    }
    EXPECT_EQ(ReadBytes(blocker), "not a directory");
    EXPECT_TRUE(fs::is_directory(directoryAsSave / "inside"));
}

// Static calls go to whichever store is installed, and to a default in-memory one when none is.
// The value 1 goes to the default and 2 to the installed store, and the default's 1 shows again
// once that store is destroyed.
TEST(SaveStore, StaticCallsGoToTheInstalledStore)
{
    SaveStore::WriteInt("StaticKey", 1);
    EXPECT_EQ(SaveStore::ReadInt("StaticKey", 0), 1);
    {
        auto store = SaveStore::InMemory();
        SaveStore::SetCurrent(store.get());
        EXPECT_EQ(&SaveStore::Current(), store.get());
        EXPECT_EQ(SaveStore::ReadInt("StaticKey", 0), 0);
        SaveStore::WriteInt("StaticKey", 2);
        EXPECT_EQ(store->Read("StaticKey", 0), 2);
    }
    // The destroyed store uninstalled itself.
    EXPECT_EQ(SaveStore::ReadInt("StaticKey", 0), 1);
    SaveStore::SetCurrent(nullptr);
    EXPECT_EQ(SaveStore::Current().status().kind, Kind::InMemory);
}

// The sum is held within int even when adding in long long would itself overflow, as with INT_MAX
// plus LLONG_MAX. INT_MIN + 2 * INT_MAX + 1 comes to exactly INT_MAX; one more is clamped to the
// same value.
TEST(SaveStore, SaturatingAddClampsToInt32)
{
    struct Case
    {
        int a;
        long long b;
        int sum;
    };
    const Case cases[] = {
        {100, -30, 70},
        {INT_MAX - 5, 5, INT_MAX},
        {INT_MAX - 5, 6, INT_MAX},
        {INT_MAX, LLONG_MAX, INT_MAX},
        {INT_MIN + 1, -1, INT_MIN},
        {INT_MIN, -1, INT_MIN},
        {-1, LLONG_MIN, INT_MIN},
        {INT_MAX, LLONG_MIN, INT_MIN},
        {INT_MIN, 2LL * INT_MAX + 1, INT_MAX},
        {INT_MIN, 2LL * INT_MAX + 2, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// An absolute XDG_DATA_HOME wins; a relative or unset one falls back to .local/share under HOME.
// The checks are non-fatal, so the process's real environment is put back even if one fails.
TEST(SaveStore, DefaultPathFollowsXdgDataHome)
{
    struct Saved
    {
        // An empty optional means the variable was not set, and restore then unsets it. The text
        // is copied because setenv may invalidate what getenv returned.
        std::optional<std::string> xdg, home;
    } saved;
    if (const char* v = std::getenv("XDG_DATA_HOME"))
        saved.xdg = v;
    if (const char* v = std::getenv("HOME"))
        saved.home = v;

    setenv("HOME", "/home/ann", 1);
    setenv("XDG_DATA_HOME", "/data/ann", 1);
    EXPECT_EQ(SaveStore::DefaultPath(), fs::path("/data/ann/brickfield/save.db"));
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(SaveStore::DefaultPath(), fs::path("/home/ann/.local/share/brickfield/save.db"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SaveStore::DefaultPath(), fs::path("/home/ann/.local/share/brickfield/save.db"));

    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("XDG_DATA_HOME", saved.xdg);
    restore("HOME", saved.home);
}
