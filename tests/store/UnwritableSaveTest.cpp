// A save that cannot be written (locked, read-only, a full disk): progress is
// loaded, the player told, play goes on in memory and reaches the file once
// the place is mended.
#include "sim/SimProcess.h"
#include "store/SaveCases.h"

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/mount.h>

namespace {

using namespace savecases;
using namespace std::chrono_literals;

// Gives each test its own temporary folder with the save path inside it, and holds the shared
// check that the lock, permission and full-disk tests run. A test brings about one kind of
// refusal, then hands that check a `mend` that undoes it.
class UnwritableSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the six X's in place, so the string must be writable
        // and names the folder only after the call.
        std::string pattern = (fs::temp_directory_path() / "brickfield-unwritable-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        place.dir = pattern;
        place.file = place.dir / "save.db";
    }
    void TearDown() override
    {
        // A folder without write permission refuses to let its entries go, so the permission comes
        // back before remove_all. This also covers a test that stopped before its own mend ran.
        chmod(place.dir.c_str(), 0755);
        fs::remove_all(place.dir);
    }

    /// Opened while writing is impossible: progress loaded, player told, play
    /// kept in memory; once `mend` runs, the writes reach the file.
    static void PlaysOnAndSavesOnceMended(const Place& p, const std::function<void()>& mend,
                                          const StoreOptions& options = {})
    {
        // Read before the store opens, so the later comparison covers opening as well as the
        // refused writes.
        const std::string backupBefore = ReadBytes(p.backup());
        auto store = SaveStore::Open(p.file, options);
        EXPECT_EQ(store->status().kind, Kind::Unwritable);
        EXPECT_TRUE(store->status().savingFails);
        Expect(*store, "loaded although it cannot be written");
        ExpectToldAndPlaysOn(*store);
        // 1600 is written while nothing can reach the file, so Flush has to answer false. The
        // value must not be dropped: it is looked for again after the mend, without being written
        // a second time.
        store->Write(Keys::Coin, 1600);
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(ReadBytes(p.backup()), backupBefore);

        mend();
        // One new write after the mend. The Flush that follows has to carry both this 8 and the
        // 1600 held back earlier.
        store->Write(Keys::CLEAR, 8);
        EXPECT_TRUE(store->Flush()) << "writes are tried again";
        // The test passes the clock in itself. The good news must stand after EndOfFrame(100) and
        // be gone after EndOfFrame(120), so nothing here waits in real time.
        store->EndOfFrame(100);
        EXPECT_FALSE(store->status().savingFails);
        EXPECT_NE(store->status().notice, "") << "the player hears that saving works again";
        store->EndOfFrame(120);
        EXPECT_EQ(store->status().notice, "") << "and that news passes";
        // Closes the first store before the file is opened again, so the values read below come
        // from the disk and not from its memory.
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
        // Both rounds share one folder. The empty suffix is the save itself; the other three go
        // too, since a -wal left from the first round must not meet the new database. Removing a
        // file that is not there is no error.
        for (const char* suffix : {"", "-wal", "-shm", ".bak"})
            fs::remove(place.file.string() + suffix);
        MakeGoodSave(place);
        sqlite3* holder = nullptr;
        // A second connection plays the other program. BEGIN EXCLUSIVE takes the lock at once,
        // before the store opens.
        ASSERT_EQ(sqlite3_open(place.file.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        PlaysOnAndSavesOnceMended(place,
                                  [&] {
                                      // In exclusive locking mode SQLite keeps the file lock after
                                      // COMMIT, so only closing the connection lets the store in.
                                      sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
                                      sqlite3_close(holder);
                                  },
                                  {.threaded = threaded, .busyTimeout = 50ms, .retryInterval = 50ms});
    }
}

TEST_F(UnwritableSave, ReadOnlyFolder)
{
    MakeGoodSave(place);
    // Permission bits do not hold root back, so the refusal only shows when the body runs as an
    // ordinary user.
    AsOrdinaryUser(place.dir, [&] {
        // The save itself stays writable here. SQLite must create its companion files in the same
        // folder, and 0555 forbids that.
        ASSERT_EQ(chmod(place.dir.c_str(), 0555), 0);
        PlaysOnAndSavesOnceMended(place, [&] { chmod(place.dir.c_str(), 0755); });
    });
}

TEST_F(UnwritableSave, ReadOnlyFile)
{
    MakeGoodSave(place);
    AsOrdinaryUser(place.dir, [&] {
        ASSERT_EQ(chmod(place.file.c_str(), 0444), 0);
        // SQLite gives the companions it creates the permissions of the database, so those made
        // while the save was 0444 can be read-only as well. Mending the save alone may therefore
        // not be enough.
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
    // Makes save.db a folder with something in it, which a plain remove or a rename of a file over
    // it cannot replace. The values loaded below can then only come from the backup, which must
    // stay untouched as the one good copy.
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

TEST_F(UnwritableSave, AFileSizeLimitFailsLikeAFullDiskAndNamesTheSave)
{
    // Under a limit smaller than the save's companions, every write of the store goes past it.
    const std::string command = "ulimit -f 8; exec '" + std::string(BRICKFIELD_SIM_BINARY) + "' --save '" +
                                place.file.string() + "' --stages 1-2 --autoplay --max-seconds 5 2>&1";
    // exec puts the simulator in the shell's place, so pclose reports the simulator's own end.
    // popen reads standard output only, hence the 2>&1. With the POSIX unit of 512 bytes, 8 blocks
    // are 4096 bytes.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    // Reads to the end before pclose, so the child never blocks on a full pipe. The buffer has no
    // closing zero, so exactly n bytes are appended.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    const int status = pclose(pipe);
    // Writing past a file size limit raises SIGXFSZ, which by default kills the process. A normal
    // exit shows that the failed write came back as an error instead.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find(place.file.string() + ": the last changes could not be saved"), std::string::npos) << out;
}

/// A small filesystem of its own, so the disk can be filled without harm.
class FullDisk : public UnwritableSave
{
protected:
    // The base makes the folder first and the tmpfs is mounted over it, so the save, its backup
    // and its companions share 1 MiB. A skip returns before `mounted` is set, and TearDown then
    // leaves the unmounting out.
    void SetUp() override
    {
        UnwritableSave::SetUp();
        if (!IsRoot() || mount("tmpfs", place.dir.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "needs the right to mount a small tmpfs";
        mounted = true;
    }
    void TearDown() override
    {
        // Unmounts before the base removes the folder, because a mount point cannot be removed.
        // MNT_DETACH works even while a file there is still open.
        if (mounted)
            umount2(place.dir.c_str(), MNT_DETACH);
        UnwritableSave::TearDown();
    }
    /// Fills the disk to the last byte.
    void Fill()
    {
        // Opening truncates, so a second Fill starts the filler afresh. Whole blocks are written
        // until one fails, then single bytes in a second file take what is left.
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
    /// Fills the disk but for about `room` bytes.
    void FillLeaving(uintmax_t room)
    {
        // Fills first and gives back afterwards, so the free space need not be known. For 64 *
        // 1024 the filler shrinks by 65536 bytes, sixteen of its blocks. `room` must not exceed
        // the filler's size, as the subtraction is unsigned.
        Fill();
        fs::remove(place.dir / "filler-tail");
        fs::resize_file(place.dir / "filler", fs::file_size(place.dir / "filler") - room);
    }
    bool mounted = false;
};

/// The blocks of the simulator's --commit-log: what it reported as on the disk, stage by stage.
std::vector<std::map<std::string, int>> ReportedCommits(const fs::path& log)
{
    std::ifstream in(log);
    std::vector<std::map<std::string, int>> blocks;
    std::map<std::string, int> block;
    // A block counts only once its "end" is read, so a log cut off midway adds no half block. The
    // lines "commit", "a 5", "end" give one map with a = 5. Lines without a key and a number are
    // passed over, and a log that cannot be opened gives no blocks.
    for (std::string line; std::getline(in, line);) {
        if (line == "commit") {
            block.clear();
        } else if (line == "end") {
            blocks.push_back(block);
        } else {
            std::istringstream words(line);
            std::string key;
            int value = 0;
            if (words >> key >> value)
                block[key] = value;
        }
    }
    return blocks;
}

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
    // The last of the 300 keys written while the disk was full; it was never written again, so it
    // must have been held and then saved.
    EXPECT_EQ(again->Read("filler key number 299", 0), 299);
    EXPECT_NE(ReadBytes(place.backup()), "") << backupBefore.size();
}

TEST_F(FullDisk, EverySceneShowsTheNoticeWhileSavingFails)
{
    auto store = SaveStore::Open(place.file);
    ASSERT_EQ(store->status().kind, Kind::Ok);
    GameHarness game{{.scene = ""}};
    // The store is handed over as a plain pointer before any scene loads. It is taken back at the
    // end while the store is still alive.
    SaveStore::SetCurrent(store.get());
    store->Write(Keys::StageLevel, 3);
    int round = 0;
    for (const char* scene : {"title", "menu", "Play", "Complete"}) {
        SCOPED_TRACE(scene);
        game.engine().LoadSceneNow(scene);
        game.RunFrames(2);
        EXPECT_EQ(game.Find("SaveNotice"), nullptr) << "nothing to tell while saving works";
        Fill();
        // The round is part of the key, so each scene adds new entries. Writing the old ones again
        // could fit into pages already there and fail to hit the full disk.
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
        // Lets the good news run out, since the next round begins by expecting no notice.
        game.RunFor(9);
        EXPECT_EQ(game.Find("SaveNotice"), nullptr) << "the good news passes";
    }
    SaveStore::SetCurrent(nullptr);
}

TEST_F(FullDisk, AFewDozenKibibytesBeyondTheSaveKeepEveryCommit)
{
    const std::string sim = "--save " + place.file.string() + " --autoplay --max-seconds 10";
    ASSERT_EQ(RunSim(sim + " --stages 1").code, 0); // a save and its backup, as a player has them
    FillLeaving(64 * 1024);
    const fs::path log = place.dir.string() + ".commits"; // beside the small disk, not on it
    const SimResult run = RunSim(sim + " --stages 1-50 --seeds 1-5 --commit-log " + log.string());
    EXPECT_EQ(run.code, 0) << run.out;
    const auto reported = ReportedCommits(log);
    fs::remove(log);
    // 50 stages with 5 seeds each make 250 commits. One missing block would mean a stage whose
    // save was not reported as on the disk.
    ASSERT_EQ(reported.size(), 250u) << "every stage's commit reached the disk";
    auto store = SaveStore::Open(place.file);
    const auto entries = store->Entries();
    const std::map<std::string, int> onDisk(entries.begin(), entries.end());
    // Compares whole maps, so an entry lost from the save fails the test as much as one too many.
    EXPECT_EQ(onDisk, reported.back());

    // Full to the last byte, then a little room comes back: what was held back lands.
    Fill();
    for (int i = 0; i < 300; ++i)
        store->Write("held back " + std::to_string(i), i);
    EXPECT_FALSE(store->Flush());
    // Only the large filler shrinks, by 65536 bytes; the tail stays, so the disk remains nearly
    // full while the 300 held entries land.
    fs::resize_file(place.dir / "filler", fs::file_size(place.dir / "filler") - 64 * 1024);
    store->Write(Keys::Coin, 7);
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto again = SaveStore::Open(place.file);
    EXPECT_EQ(again->Read("held back 299", 0), 299);
    EXPECT_EQ(again->Read(Keys::Coin, 0), 7);
}

} // namespace
