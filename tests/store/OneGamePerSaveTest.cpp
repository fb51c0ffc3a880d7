// One game per save: a second game on a save another has open is told and
// writes nothing; a killed holder leaves no lock behind.
#include "harness/GameHarness.h"
#include "sim/SimProcess.h"

#include "store/Keys.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Kind = StoreStatus::Kind;

namespace {

// The second game, first as a separate process and then as a store in this one, is refused while
// the first store is alive. It can still read the saved progress, but its writes must never reach
// the file.
TEST(OneGamePerSave, ASecondGameIsToldAndWritesNothing)
{
    SimTempDir dir;
    const fs::path file = dir.path / "save.db";
    auto first = SaveStore::Open(file);
    first->Write(Keys::Coin, 25890);
    first->Write(Keys::CLEAR, 15);
    ASSERT_TRUE(first->Flush());

    const SimResult sim = RunSim("--save " + file.string() + " --stages 1-3 --autoplay");
    EXPECT_EQ(sim.code, 2) << sim.out;
    EXPECT_NE(sim.out.find(file.string() + ": the save is open in another game"), std::string::npos) << sim.out;

    {
        auto second = SaveStore::Open(file);
        EXPECT_EQ(second->status().kind, Kind::InUse);
        EXPECT_EQ(second->Read(Keys::Coin, 0), 25890) << "it shows the progress it cannot save";
        second->Write(Keys::TestLan, 1);
        second->Write(Keys::Lan, 0);
        GameHarness game{{.scene = ""}};
        SaveStore::SetCurrent(second.get());
        game.engine().LoadSceneNow("title");
        game.RunFor(20);
        EXPECT_TRUE(game.Label("SaveNotice").starts_with("Brickfieldはこのセーブで既に")) << "and stays up";
        SaveStore::SetCurrent(nullptr);
        second->Write(Keys::Coin, 6340);
        second->Write(Keys::CLEAR, 6);
        // Its 6340 coins and 6 clears stay in memory; below, the file must hold the first store's
        // 25900 and 15.
        EXPECT_FALSE(second->Flush());
    }
    first->Write(Keys::Coin, 25900);
    ASSERT_TRUE(first->Flush());
    // Closing the first store frees the save, which the open below and the second run need.
    first.reset();
    auto after = SaveStore::Open(file);
    EXPECT_EQ(after->status().kind, Kind::Ok);
    EXPECT_EQ(after->Read(Keys::Coin, 0), 25900);
    EXPECT_EQ(after->Read(Keys::CLEAR, 0), 15);
    after.reset();
    EXPECT_EQ(RunSim("--save " + file.string() + " --stages 1 --autoplay").code, 0) << "free once the first closed";
}

// The child opens the save and waits to be killed; the pipe tells the parent when the save is
// held, so no sleep is needed.
TEST(OneGamePerSave, AKilledHolderLeavesNoLockBehind)
{
    SimTempDir dir;
    const fs::path file = dir.path / "save.db";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::fflush(stdout);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        auto store = SaveStore::Open(file);
        store->Write(Keys::Coin, 77);
        store->Flush();
        const char byte = store->status().kind == Kind::Ok ? 'k' : 'x';
        if (write(ready[1], &byte, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking for good.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_EQ(byte, 'k');
    EXPECT_EQ(SaveStore::Open(file)->status().kind, Kind::InUse);
    kill(holder, SIGKILL);
    // Waits until the child is really gone, as kill only sends the signal; the next open could
    // otherwise still find the save held.
    waitpid(holder, nullptr, 0);
    auto store = SaveStore::Open(file);
    EXPECT_EQ(store->status().kind, Kind::Ok);
    EXPECT_EQ(store->Read(Keys::Coin, 0), 77);
}

} // namespace
