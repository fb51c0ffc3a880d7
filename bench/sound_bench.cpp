/*
 * Times the synthesis of the game's effect and music clips, and reports how much memory they take.
 * The first benchmark goes through a fresh ClipCache each time; the others call SynthesizeClip
 * directly, so no cached clip can hide the cost. The per-clip runs are registered from the same id
 * lists that the whole-set runs loop over, so a new id joins both.
 */
#include "sound/ClipCache.h"
#include "sound/ClipSynth.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <future>
#include <string>

namespace {

// From an empty cache to the first effect's samples: what the title screen's
// first button press waits for.
void BM_TimeToFirstSound(benchmark::State& state)
{
    for (auto _ : state) {
        ClipCache cache;
        auto clip = cache.Get(EffectClipIds()[0]);
        benchmark::DoNotOptimize(clip->samples.data());
    }
}
BENCHMARK(BM_TimeToFirstSound)->Unit(benchmark::kMicrosecond);

void BM_Clip(benchmark::State& state, std::string_view id)
{
    std::size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        PcmClip clip = SynthesizeClip(id);
        bytes = clip.Bytes();
        seconds = clip.Seconds();
        benchmark::DoNotOptimize(clip.samples.data());
    }
    state.counters["clip_kB"] = static_cast<double>(bytes) / 1e3;
    state.counters["clip_s"] = seconds;
}

void BM_AllEffects(benchmark::State& state)
{
    for (auto _ : state)
        for (std::string_view id : EffectClipIds())
            benchmark::DoNotOptimize(SynthesizeClip(id).samples.data());
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

// Every clip made one after the other and all held at once: the most memory
// the game's clips can take.
void BM_AllClipsOneThread(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<PcmClip> all;
        for (auto ids : {EffectClipIds(), MusicClipIds()})
            for (std::string_view id : ids)
                all.push_back(SynthesizeClip(id));
        // Reset each round, so the figure is the size of one full set, not the sum of three.
        bytes = 0;
        for (const PcmClip& c : all)
            bytes += c.Bytes();
    }
    rusage usage{};
    // The peak covers the whole process since its start, so benchmarks run earlier in it count
    // too. Linux gives ru_maxrss in kilobytes, hence the 1e3.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["all_clips_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
}
BENCHMARK(BM_AllClipsOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);

// Starts one thread per clip. Wall time is reported because the main thread's CPU time would leave
// out the workers.
void BM_AllMusicParallel(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::future<PcmClip>> jobs;
        for (std::string_view id : MusicClipIds())
            jobs.push_back(std::async(std::launch::async, [id] { return SynthesizeClip(id); }));
        for (auto& j : jobs)
            benchmark::DoNotOptimize(j.get().samples.data());
    }
}
BENCHMARK(BM_AllMusicParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The initialiser registers one benchmark per clip before main runs them. Each keeps only a view
// of its id, so the id's text must live until then.
const bool kRegistered = [] {
    for (auto ids : {EffectClipIds(), MusicClipIds()})
        for (std::string_view id : ids)
            benchmark::RegisterBenchmark(("BM_Clip/" + std::string(id)).c_str(), BM_Clip, id)
                ->Unit(IsMusicClip(id) ? benchmark::kMillisecond : benchmark::kMicrosecond);
    return true;
}();

} // namespace
