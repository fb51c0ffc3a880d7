#include "sound/ClipCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace {

/// A synthesizer the test can hold at the door, counting what it makes.
struct FakeSynth
{
    std::mutex m;
    std::condition_variable cv;
    bool open = true;
    int started = 0;
    std::map<std::string, int> made;

    PcmClip Make(std::string_view id)
    {
        std::unique_lock lock(m);
        ++started;
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
        ++made[std::string(id)];
        return {std::vector<std::int16_t>(1000 * id.size(), 1), kClipSampleRate, 1};
    }
    void Close()
    {
        std::lock_guard lock(m);
        open = false;
    }
    void Open()
    {
        {
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
    }
    void WaitStarted(int n)
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return started >= n; });
    }
    int Made(const std::string& id)
    {
        std::lock_guard lock(m);
        return made[id];
    }
    ClipCache::Synthesizer Fn()
    {
        return [this](std::string_view id) { return Make(id); };
    }
};

} // namespace

TEST(ClipCache, MakesAClipOnceAndKeepsIt)
{
    FakeSynth synth;
    ClipCache cache(synth.Fn());
    EXPECT_EQ(cache.TryGet("coin"), nullptr);
    auto a = cache.Get("coin");
    auto b = cache.Get("coin");
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.TryGet("coin"), a);
    EXPECT_EQ(synth.Made("coin"), 1);
    EXPECT_EQ(cache.BytesHeld(), 8000u);
}

TEST(ClipCache, CallersRacingTheWorkerShareOneClip)
{
    FakeSynth synth;
    ClipCache cache(synth.Fn());
    synth.Close();
    cache.Prefetch("title");
    synth.WaitStarted(1); // the worker is inside the synthesizer now
    std::vector<std::shared_ptr<const PcmClip>> got(8);
    std::vector<std::thread> callers;
    for (auto& g : got)
        callers.emplace_back([&cache, &g] { g = cache.Get("title"); });
    EXPECT_EQ(cache.TryGet("title"), nullptr);
    synth.Open();
    for (auto& t : callers)
        t.join();
    for (auto& g : got)
        EXPECT_EQ(g, got[0]);
    EXPECT_EQ(synth.Made("title"), 1);
}

TEST(ClipCache, AQueuedClipIsTakenOverByTheFirstCaller)
{
    FakeSynth synth;
    ClipCache cache(synth.Fn());
    synth.Close();
    cache.Prefetch("boss1_2"); // the worker blocks on this one
    synth.WaitStarted(1);
    cache.Prefetch("coin"); // queued behind it
    synth.Open();
    // Made here, not after the worker's queue, and not made twice.
    auto coin = cache.Get("coin");
    ASSERT_NE(coin, nullptr);
    cache.Get("boss1_2");
    EXPECT_EQ(synth.Made("coin"), 1);
}

TEST(ClipCache, PrefetchThenHandsTheClipOver)
{
    FakeSynth synth;
    ClipCache cache(synth.Fn());
    std::promise<std::shared_ptr<const PcmClip>> later;
    cache.PrefetchThen("ending", [&](std::shared_ptr<const PcmClip> c) { later.set_value(c); });
    auto fromWorker = later.get_future().get();
    ASSERT_NE(fromWorker, nullptr);
    EXPECT_EQ(fromWorker, cache.TryGet("ending"));

    std::shared_ptr<const PcmClip> now;
    cache.PrefetchThen("ending", [&](std::shared_ptr<const PcmClip> c) { now = c; });
    EXPECT_EQ(now, fromWorker); // ready already: runs at once
    EXPECT_EQ(synth.Made("ending"), 1);
}

TEST(ClipCache, ReleasingDropsTheCachesHoldOnly)
{
    FakeSynth synth;
    ClipCache cache(synth.Fn());
    auto title = cache.Get("title");
    cache.Get("coin");
    EXPECT_EQ(cache.BytesHeld(), 18000u);
    cache.Release("title");
    EXPECT_EQ(cache.BytesHeld(), 8000u);
    EXPECT_EQ(title->samples.size(), 5000u); // still playable by whoever holds it
    EXPECT_EQ(cache.TryGet("title"), nullptr);
    cache.Get("title");
    EXPECT_EQ(synth.Made("title"), 2);
    cache.ReleaseAll();
    EXPECT_EQ(cache.BytesHeld(), 0u);
    EXPECT_EQ(cache.PeakBytes(), 18000u);
    cache.Release("never made");
}

TEST(ClipCache, ReleaseAllLetsTheClipInTheMakingLandAndDropsTheQueue)
{
    FakeSynth synth;
    ClipCache cache(synth.Fn());
    synth.Close();
    cache.Prefetch("stage1_3");
    synth.WaitStarted(1);
    bool ran = false;
    cache.PrefetchThen("stage4_6", [&](std::shared_ptr<const PcmClip>) { ran = true; });
    cache.ReleaseAll();
    synth.Open();
    auto landed = cache.Get("stage1_3"); // waits for the worker
    EXPECT_EQ(synth.Made("stage1_3"), 1);
    EXPECT_EQ(cache.BytesHeld(), landed->Bytes());
    EXPECT_EQ(synth.Made("stage4_6"), 0);
    EXPECT_FALSE(ran);
}

TEST(ClipCache, ClosingWithAQueueWaitsOnlyForTheClipInHand)
{
    FakeSynth synth;
    ClipCache cache(synth.Fn());
    synth.Close();
    for (std::string_view id : MusicClipIds())
        cache.Prefetch(id);
    synth.WaitStarted(1);
    ASSERT_GT(cache.Queued(), 0u);
    std::thread closer([&] { cache.Close(); });
    // The gate opens only once the queue is gone: the worker, held in its
    // clip, cannot have taken another.
    while (cache.Queued() > 0)
        std::this_thread::yield();
    synth.Open();
    closer.join();
    {
        std::lock_guard lock(synth.m);
        EXPECT_EQ(synth.started, 1);
    }
    // Closed, the cache makes nothing ahead, yet still hands out what is asked for.
    const std::string_view later = MusicClipIds().back();
    cache.Prefetch(later);
    EXPECT_EQ(cache.Queued(), 0u);
    EXPECT_NE(cache.Get(later), nullptr);
    EXPECT_EQ(synth.Made(std::string(later)), 1);
}

TEST(ClipCache, RealClipsThroughTheCache)
{
    ClipCache cache;
    for (std::string_view id : EffectClipIds())
        cache.Prefetch(id);
    std::size_t bytes = 0;
    for (std::string_view id : EffectClipIds()) {
        auto clip = cache.Get(id);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->empty()) << id;
        bytes += clip->Bytes();
    }
    EXPECT_EQ(cache.BytesHeld(), bytes);
}

// Without threads the frame loop makes music a slice a frame: the pieces must
// come out as the worker would make them, and a clip asked for midway must
// not wait on a worker that does not exist.
TEST(ClipCacheWithoutWorker, MakesMusicInSlicesToTheSameSamplesAndFinishesOnDemand)
{
    ClipCache cache(nullptr, false);
    std::vector<std::shared_ptr<const PcmClip>> landed;
    cache.PrefetchThen("title", [&](std::shared_ptr<const PcmClip> clip) { landed.push_back(std::move(clip)); });
    cache.Prefetch("boss3");
    int calls = 0;
    while (!cache.TryGet("title") && calls < 100000) {
        EXPECT_TRUE(cache.MakeNext(std::chrono::steady_clock::duration::zero()));
        ++calls;
    }
    EXPECT_GT(calls, 10) << "a piece is made over many short slices";
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0]->samples, SynthesizeClip("title").samples);

    cache.MakeNext(std::chrono::steady_clock::duration::zero()); // boss3 begun, far from done
    ASSERT_FALSE(cache.TryGet("boss3"));
    const auto boss = cache.Get("boss3");
    EXPECT_EQ(boss->samples, SynthesizeClip("boss3").samples);
    EXPECT_FALSE(cache.MakeNext(std::chrono::steady_clock::duration::zero())) << "nothing left to make";
}
