#include "sim/lib/Recording.h"
#include "sim/lib/StageRun.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Trace
{
    std::vector<uint64_t> hashes;
    StageSummary summary;
};

Trace Traced(StageRunOptions options)
{
    Trace t;
    options.onFrame = [&t](long frame, uint64_t hash) {
        EXPECT_EQ(frame, static_cast<long>(t.hashes.size()) + 1);
        t.hashes.push_back(hash);
    };
    auto store = SaveStore::InMemory();
    t.summary = RunStage(options, *store);
    return t;
}

long FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return static_cast<long>(i) + 1;
    return a.size() == b.size() ? 0 : static_cast<long>(std::min(a.size(), b.size())) + 1;
}

struct DeterminismCase
{
    int stage;
    uint64_t seed;
    std::vector<std::pair<std::string, int>> sets;
};

// A replay in a fresh world goes through the same state at every frame as
// the run it was recorded from; stocks make the bot use the item panel too.
TEST(Determinism, ReplayRepeatsEveryFrameOfTheRecordedRun)
{
    const DeterminismCase cases[] = {
        {1, 7, {}},
        {10, 3, {{"Long_Qua", 2}, {"AddBall_Qua", 2}, {"Bullet_Qua", 2}, {"SpDW_Qua", 1}, {"HP_Qua", 1}}},
        {47, 11, {{"AddBall_Qua", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        RunRecording recording;
        StageRunOptions live;
        live.stage = c.stage;
        live.seed = c.seed;
        live.sets = c.sets;
        live.autoplay = true;
        live.maxSeconds = 20;
        live.record = &recording;
        Trace first = Traced(live);
        ASSERT_GT(first.hashes.size(), 600u);

        // Through text and back, as a file would carry it.
        auto parsed = ParseRecording(WriteRecording({recording}));
        ASSERT_EQ(parsed.size(), 1u);
        StageRunOptions again;
        again.replay = &parsed[0];
        Trace second = Traced(again);

        EXPECT_EQ(FirstDifference(first.hashes, second.hashes), 0) << "first frame whose state differs";
        EXPECT_TRUE(second.summary.hashChecked && second.summary.hashMatched);
        EXPECT_EQ(second.summary.refusedPresses, 0);
        EXPECT_EQ(first.summary.outcome, second.summary.outcome);
    }
}

TEST(Determinism, AnotherSeedPlaysAnotherGame)
{
    StageRunOptions a;
    a.stage = 2;
    a.autoplay = true;
    a.maxSeconds = 10;
    StageRunOptions b = a;
    b.seed = 2;
    Trace ta = Traced(a), tb = Traced(b);
    long diff = FirstDifference(ta.hashes, tb.hashes);
    EXPECT_GT(diff, 0);
    EXPECT_LT(diff, 60 * 6) << "the seeds' launches differ by the first ball";
}

// The recording kept with the tests replays to the hash it was saved with.
// Content changes (layouts, hit points) change the game: then run
// scripts/regen-golden and commit the new file.
TEST(Determinism, GoldenRecordingReplaysToItsHash)
{
    const auto file = std::filesystem::path(BRICKFIELD_ASSETS_DIR) / ".." / "tests" / "sim" / "data" / "golden.rec";
    std::vector<RunRecording> runs;
    ASSERT_NO_THROW(runs = ReadRecordingFile(file)) << file;
    ASSERT_FALSE(runs.empty());
    for (const RunRecording& run : runs) {
        ASSERT_TRUE(run.endHash.has_value());
        StageRunOptions options;
        options.replay = &run;
        Trace t = Traced(options);
        EXPECT_EQ(t.summary.frames, run.endFrame);
        EXPECT_TRUE(t.summary.hashMatched)
            << "stage " << run.stage << ": final state " << std::hex << t.summary.finalHash << ", recorded "
            << *run.endHash << "; if the game's content changed, run scripts/regen-golden";
    }
}

} // namespace
