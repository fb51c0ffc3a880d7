// The analytics sink: what it sends, when, and what it keeps, on a clock the test moves.
#include "engine/Log.h"
#include "platform/AnalyticsSink.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

/// Answers every post at once with `status` and keeps the bodies.
struct FakeEndpoint
{
    // 0 stands for no connection and brings an error text; other values are HTTP statuses. Tests
    // change it between sends.
    int status = 200;
    // Every post is kept here, failed ones too, so its size counts the tries.
    std::vector<std::string> bodies;
    std::vector<std::string> beacons;
};

// Calls `done` before Post returns, so with an unthreaded sink a send and its answer both fall
// within one Pump.
class FakeTransport final : public AnalyticsTransport
{
public:
    explicit FakeTransport(FakeEndpoint& endpoint) : endpoint_(endpoint) {}
    void Post(const std::string& body, std::function<void(const PostAnswer&)> done) override
    {
        endpoint_.bodies.push_back(body);
        done(PostAnswer{endpoint_.status, endpoint_.status ? "" : "Connection refused"});
    }
    bool SendOnLeaving(const std::string& body) override
    {
        endpoint_.beacons.push_back(body);
        return true;
    }

private:
    // A reference to the fixture's object, so the test still sees the posts although the sink owns
    // the transport.
    FakeEndpoint& endpoint_;
};

// Keeps the queue's text in a string of the fixture, which outlives the sink; a second sink on it
// acts like the next run of the game.
class MemoryStorage final : public AnalyticsStorage
{
public:
    explicit MemoryStorage(std::string& text) : text_(text) {}
    std::string Load() override { return text_; }
    bool Store(const std::string& text, std::string&) override
    {
        text_ = text;
        return true;
    }
    void Clear() override { text_.clear(); }
    std::string Where() const override { return "memory"; }

private:
    std::string& text_;
};

/// A sink on the frame loop (no worker), its clocks in the test's hands.
struct SinkFixture : ::testing::Test
{
    // In seconds, for waits and pauses. It moves apart from `wall`, the milliseconds stamped on
    // events, which Run leaves still.
    double now = 1000;
    int64_t wall = 1'700'000'000'000;
    FakeEndpoint endpoint;
    std::string kept;
    std::vector<std::string> warnings;
    Log::Sink previous;

    void SetUp() override
    {
        // Catches warnings and errors but not Info lines, so tests can say how often the sink
        // complains.
        previous = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info)
                warnings.emplace_back(line);
        });
    }
    // The installed function captures this fixture, so it must be gone before the fixture is.
    void TearDown() override { Log::SetSink(previous); }

    // The clocks capture the fixture and read its fields at each call. With `threaded` off the
    // work is done in Pump, so a test decides exactly when anything happens.
    std::unique_ptr<AnalyticsSink> Make(size_t maxKept = 500)
    {
        AnalyticsSinkOptions o;
        o.endpoint = "http://127.0.0.1:9/v1/events";
        o.version = "1.2.3";
        o.maxKept = maxKept;
        o.threaded = false;
        o.clock = [this] { return now; };
        o.wallMs = [this] { return wall; };
        return std::make_unique<AnalyticsSink>(o, std::make_unique<FakeTransport>(endpoint),
                                               std::make_unique<MemoryStorage>(kept));
    }
    /// Moves the clock on in frames of 0.1 s, pumping the sink each.
    void Run(AnalyticsSink& sink, double seconds)
    {
        // The clock moves before each Pump, so the sink always sees the new time. Long waits are
        // walked through frame by frame, as in a running game.
        for (double t = 0; t < seconds; t += 0.1) {
            now += 0.1;
            sink.Pump();
        }
    }
};

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Compares the whole body, so a change to field names, their order or the numbering shows up here.
TEST_F(SinkFixture, EventsGoInOneBatchWithTheirInstallVersionLanguageAndOrder)
{
    auto sink = Make();
    sink->SetLanguage("ja");
    sink->SetSharing(true, "00c0ffee00c0ffee");
    sink->Pump();
    sink->LogAppOpen();
    // Shows that time and number are separate: the second event's time is 5 higher, its sequence
    // number only 1.
    wall += 5;
    sink->LogEvent("boss_stage_1");
    Run(*sink, 5);
    EXPECT_TRUE(endpoint.bodies.empty()) << "a lone event waits a while for company";
    // Makes about 11 seconds since the first event, enough for the batch to go; after 5 it still
    // waited.
    Run(*sink, 6);
    ASSERT_EQ(endpoint.bodies.size(), 1u);
    const std::string& body = endpoint.bodies[0];
    EXPECT_EQ(body, "{\"install\":\"00c0ffee00c0ffee\",\"version\":\"1.2.3\",\"language\":\"ja\",\"events\":["
                    "{\"name\":\"app_open\",\"seq\":1700000000000,\"time\":1700000000000,\"params\":{}},"
                    "{\"name\":\"boss_stage_1\",\"seq\":1700000000001,\"time\":1700000000005,\"params\":{}}]}");
    EXPECT_EQ(sink->Waiting(), 0u);
    EXPECT_TRUE(warnings.empty());
}

// Covers three states: no answer yet, a yes, and a yes taken back while an event is still waiting
// offline.
TEST_F(SinkFixture, NothingLeavesBeforeTheAnswerAndANoKeepsNothing)
{
    {
        auto sink = Make();
        sink->LogAppOpen();
        // Far longer than the 11 seconds that send a batch once sharing is on, so only the missing
        // answer holds it back.
        Run(*sink, 60);
        EXPECT_TRUE(endpoint.bodies.empty());
        EXPECT_TRUE(kept.empty()) << "nothing is written before the player answers";
        // A yes sends what waited for it.
        sink->SetSharing(true, "a");
        Run(*sink, 11);
        ASSERT_EQ(endpoint.bodies.size(), 1u);
        EXPECT_EQ(Count(endpoint.bodies[0], "app_open"), 1u);
    }
    endpoint.bodies.clear();
    endpoint.status = 0; // offline: what comes next stays queued
    auto sink = Make();
    sink->SetSharing(true, "a");
    sink->LogEvent("boss_stage_2");
    Run(*sink, 11);
    ASSERT_FALSE(kept.empty());
    sink->SetSharing(false, "");
    // The kept text is checked only after this Pump, which carries out the no.
    sink->Pump();
    EXPECT_TRUE(kept.empty()) << "a no empties the queue kept beside the save";
    endpoint.status = 200;
    sink->LogEvent("game_clear");
    // The endpoint answers again and 400 seconds outlast the pause after a failure, so anything
    // left in the queue would have gone by now.
    Run(*sink, 400);
    EXPECT_EQ(endpoint.bodies.size(), 1u) << "only the one failed send before the no";
    EXPECT_EQ(sink->Waiting(), 0u);
    EXPECT_TRUE(kept.empty());
}

// There is no Pump between the two answers, so a sink that looked only at the latest one would
// miss the no and send the old event under the new id.
TEST_F(SinkFixture, ANoFollowedAtOnceByAYesStillDropsWhatWasKept)
{
    endpoint.status = 0;
    auto sink = Make();
    sink->SetSharing(true, "old");
    sink->LogEvent("boss_stage_1");
    Run(*sink, 11);
    sink->SetSharing(false, "");
    sink->SetSharing(true, "new");
    sink->LogEvent("boss_stage_2");
    endpoint.status = 200;
    Run(*sink, 400);
    ASSERT_FALSE(endpoint.bodies.empty());
    // Only the last body counts: the failed first try rightly held the old event, as sharing was
    // on then.
    EXPECT_EQ(Count(endpoint.bodies.back(), "boss_stage_1"), 0u) << endpoint.bodies.back();
    EXPECT_EQ(Count(endpoint.bodies.back(), "boss_stage_2"), 1u);
    EXPECT_EQ(Count(endpoint.bodies.back(), "\"new\""), 1u);
}

TEST_F(SinkFixture, AFailingEndpointIsTriedNoSoonerThanEvery30SecondsAndWarnsOnce)
{
    endpoint.status = 0;
    auto sink = Make();
    sink->SetSharing(true, "a");
    sink->LogAppOpen();
    std::vector<double> tries;
    // 6000 frames of 0.1 s. The loop is written out instead of using Run, to note the time of each
    // try.
    for (int frame = 0; frame < 6000; ++frame) { // ten minutes
        const size_t before = endpoint.bodies.size();
        now += 0.1;
        sink->Pump();
        if (endpoint.bodies.size() != before)
            tries.push_back(now);
        // One event a minute, at frames 0, 600 and so on to 5400: ten in all, the number expected
        // in the last batch.
        if (frame % 600 == 0)
            sink->LogEvent("boss_stage_1");
    }
    ASSERT_GE(tries.size(), 3u);
    // The small allowance covers the rounding that builds up from adding 0.1 thousands of times.
    for (size_t i = 1; i < tries.size(); ++i)
        EXPECT_GE(tries[i] - tries[i - 1], 30 - 1e-6) << "try " << i;
    // At least three tries failed, yet the log has one line.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Connection refused"), std::string::npos) << warnings[0];
    // Back again: everything kept goes.
    endpoint.status = 200;
    Run(*sink, 301);
    EXPECT_EQ(sink->Waiting(), 0u);
    EXPECT_EQ(Count(endpoint.bodies.back(), "boss_stage_1"), 10u);
    EXPECT_EQ(Count(endpoint.bodies.back(), "app_open"), 1u);
}

TEST_F(SinkFixture, TheQueueKeepsTheNewestEventsAcrossRunsAndSendsThemFirst)
{
    // A 503 keeps the events for another try, unlike the 400 in a later test.
    endpoint.status = 503;
    {
        // Room for three, so of the five events e1 and e2 are dropped, with a single warning for
        // both.
        auto sink = Make(3);
        sink->SetSharing(true, "a");
        for (const char* name : {"e1", "e2", "e3", "e4", "e5"})
            sink->LogEvent(name);
        Run(*sink, 11);
        EXPECT_EQ(sink->Waiting(), 3u);
    } // the game closes offline
    EXPECT_EQ(warnings.size(), 2u) << "one for the dropped oldest, one for the endpoint";
    // Each kept event's line ends with its empty params, so this counts the events in the stored
    // text.
    EXPECT_EQ(Count(kept, "{}\n"), 3u);
    endpoint.status = 200;
    endpoint.bodies.clear();
    wall += 60'000;
    // Room for four: the three kept events and e6, so nothing more is dropped.
    auto sink = Make(4);
    sink->SetSharing(true, "a");
    sink->LogEvent("e6");
    // One Pump without moving the clock: e6 goes along with the kept events and doesn't wait for
    // company.
    sink->Pump();
    ASSERT_EQ(endpoint.bodies.size(), 1u) << "events of an earlier run go at once";
    const std::string& body = endpoint.bodies[0];
    EXPECT_EQ(body.find("e1"), std::string::npos);
    EXPECT_EQ(body.find("e2"), std::string::npos);
    EXPECT_LT(body.find("e3"), body.find("e4"));
    EXPECT_LT(body.find("e5"), body.find("e6"));
    // Sequence numbers go on from the kept ones.
    EXPECT_NE(body.find("\"name\":\"e5\",\"seq\":1700000000002"), std::string::npos) << body;
    // e6 has the wall clock's number, 1700000000000 + 60000, which is still above those of the
    // kept events.
    EXPECT_NE(body.find("\"seq\":1700000060000"), std::string::npos) << body;
}

// Sending a refused batch again would get the same answer, so it leaves the queue after one try
// and one warning.
TEST_F(SinkFixture, ABatchTheEndpointRefusesIsDroppedNotSentAgain)
{
    endpoint.status = 400;
    auto sink = Make();
    sink->SetSharing(true, "a");
    sink->LogEvent("boss_stage_3");
    Run(*sink, 400);
    EXPECT_EQ(endpoint.bodies.size(), 1u);
    EXPECT_EQ(sink->Waiting(), 0u);
    EXPECT_EQ(warnings.size(), 1u);
}

// The hand-over reports no answer from the endpoint, so the event has to stay in the stored queue
// as well.
TEST_F(SinkFixture, LeavingHandsTheQueueOverAndKeepsIt)
{
    endpoint.status = 0;
    auto sink = Make();
    sink->SetSharing(true, "a");
    sink->LogEvent("boss_stage_4");
    sink->Pump();
    sink->Leaving();
    ASSERT_EQ(endpoint.beacons.size(), 1u);
    EXPECT_EQ(Count(endpoint.beacons[0], "boss_stage_4"), 1u);
    EXPECT_EQ(Count(kept, "boss_stage_4"), 1u) << "kept until an answer says it arrived";
}

/// Holds every post until released, as a silent network would.
class StuckTransport final : public AnalyticsTransport
{
public:
    // Atomic because the sink's worker and the test's thread both use them: the worker sets
    // inPost, the test sets release.
    std::atomic<bool> inPost{false}, release{false};
    void Post(const std::string&, std::function<void(const PostAnswer&)> done) override
    {
        inPost = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        done(PostAnswer{200, ""});
    }
};

TEST(AnalyticsSinkThread, ASendThatHangsHoldsUpNothingOnTheGamesThread)
{
    AnalyticsSinkOptions o;
    // No waiting for company, so the single event below starts the post at once.
    o.batchWait = 0;
    auto transport = std::make_unique<StuckTransport>();
    // Taken before the move, as the sink owns the transport afterwards; valid as long as the sink
    // lives.
    StuckTransport& stuck = *transport;
    AnalyticsSink sink(o, std::move(transport), nullptr);
    sink.SetSharing(true, "a");
    sink.LogAppOpen();
    // Waits for the worker to reach the post, at most 400 times 5 ms, or about 2 seconds.
    for (int i = 0; i < 400 && !stuck.inPost; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(stuck.inPost);
    // The frame loop's calls while the post hangs: each returns (a held lock would hang the test here).
    for (int frame = 0; frame < 10; ++frame) {
        sink.LogEvent("boss_stage_1");
        sink.SetLanguage("ko");
        sink.Pump();
    }
    EXPECT_TRUE(sink.Sending());
    // The app_open in the hanging post still counts until it is answered, plus the ten events
    // logged meanwhile.
    EXPECT_EQ(sink.Waiting(), 11u);
    // The post loops until this is set, so it must come before the sink goes out of scope.
    stuck.release = true;
}

TEST(AnalyticsQueue, ABrokenQueueTextIsRefusedWithItsReason)
{
    // From the top: no header, a second line that is no number, a missing params field, a negative
    // time, an empty version after a good event, and params that are not an object.
    const struct
    {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not a queue"},
        {"brickfield analytics queue 1\nx\n", "line 2"},
        {"brickfield analytics queue 1\n5\n1\t2\t1.0\ten\tapp_open\n", "line 3"},
        {"brickfield analytics queue 1\n5\n1\t-2\t1.0\ten\tapp_open\t{}\n", "line 3"},
        {"brickfield analytics queue 1\n5\n1\t2\t1.0\ten\tapp_open\t{}\n1\t2\t\ten\tx\t{}\n", "line 4"},
        {"brickfield analytics queue 1\n5\n1\t2\t1.0\ten\tapp_open\tnull\n", "line 3"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeQueue(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
    KeptQueue q;
    // Higher than the event's own 7, so the round trip shows that the next number is stored itself
    // and not worked out from the events.
    q.nextSeq = 9;
    q.events.push_back({"boss_stage_1", 7, 123, "1.0.0", "zh", "{}"});
    std::string error;
    const auto back = DecodeQueue(EncodeQueue(q), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->nextSeq, 9);
    ASSERT_EQ(back->events.size(), 1u);
    EXPECT_EQ(back->events[0].name, "boss_stage_1");
    EXPECT_EQ(back->events[0].language, "zh");
}

TEST(AnalyticsQueue, TheFileIsReplacedWholeAndRemovedOnClear)
{
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("bf-queue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    FileAnalyticsStorage file(FileAnalyticsStorage::BesideSave(dir / "save.db"));
    EXPECT_EQ(file.Where(), (dir / "save.db.events").string());
    std::string error;
    ASSERT_TRUE(file.Store("first", error)) << error;
    // A second write over an existing file must replace the text, not add to it, and leave no
    // ".new" file behind.
    ASSERT_TRUE(file.Store("second", error)) << error;
    EXPECT_EQ(file.Load(), "second");
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db.events.new"));
    file.Clear();
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db.events"));
    // A missing file loads as empty text, not as a failure.
    EXPECT_EQ(file.Load(), "");
    std::filesystem::remove_all(dir);
}

} // namespace
