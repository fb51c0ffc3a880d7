/*
 * Collects timings over a run and prints them as two lines of text. Start sets the baseline for
 * wall clock, CPU time and presents, and Print divides what has built up since then by the elapsed
 * time. The per-frame figures take another path: Add stores them in milliseconds, and Percentile
 * condenses them for Print and RecentFrameMs.
 */
#include "app/FrameStats.h"

#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

/// Seconds of CPU the process has used, user and system, over all threads.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Each time comes split into whole seconds and microseconds. The two microsecond parts may add
    // up to more than a million, which does no harm once scaled into the sum.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

} // namespace

double SecondsNow()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double FrameStats::Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    // The vector is a copy, so sorting leaves the stored times in frame order, which RecentFrameMs
    // needs to find the latest ones.
    std::sort(values.begin(), values.end());
    // Ranks count from 1 and indices from 0: for ten values, p 0.5 gives index 4 and p 0.99 gives
    // ceil(9.9) - 1 = 9, the largest.
    const auto index = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

void FrameStats::Start()
{
    start_ = SecondsNow();
    cpuStart_ = ProcessCpuSeconds();
    presents_ = 0;
}

void FrameStats::Add(double frameStart, double updateStart, double updateEnd, double renderEnd)
{
    if (!keepTimes_)
        return;
    // Work between the frame's start and the update's start counts here only, so update and render
    // need not add up to the frame.
    frameTimes_.push_back((renderEnd - frameStart) * 1000);
    updateTimes_.push_back((updateEnd - updateStart) * 1000);
    renderTimes_.push_back((renderEnd - updateEnd) * 1000);
}

double FrameStats::RecentFrameMs(size_t count, double percentile) const
{
    // With fewer frames stored than asked for, all of them count.
    const size_t recent = std::min(frameTimes_.size(), count);
    return Percentile(
        std::vector<double>(std::prev(frameTimes_.end(), static_cast<std::ptrdiff_t>(recent)), frameTimes_.end()),
        percentile);
}

void FrameStats::Print(std::FILE* out, int drawableWidth, int drawableHeight, int instances, int drawCalls) const
{
    // The lower bound keeps the divisions below finite when Print follows Start at once. 3 s of
    // CPU over 2 s of run reads as 1.5 cores.
    const double seconds = std::max(1e-6, SecondsNow() - start_);
    std::fprintf(
        out, "frame-stats: over %.1f s: %.3f cores of CPU (user + system), %ld frames presented, %.1f per second\n",
        seconds, (ProcessCpuSeconds() - cpuStart_) / seconds, presents_, static_cast<double>(presents_) / seconds);
    std::fprintf(out,
                 "frame-stats: %zu frames at %dx%d: frame median %.2f ms, p99 %.2f ms "
                 "(update median %.2f ms, render median %.2f ms, p99 %.2f ms; last frame %d world instances "
                 "in %d draw calls)\n",
                 frameTimes_.size(), drawableWidth, drawableHeight, Percentile(frameTimes_, 0.5),
                 Percentile(frameTimes_, 0.99), Percentile(updateTimes_, 0.5), Percentile(renderTimes_, 0.5),
                 Percentile(renderTimes_, 0.99), instances, drawCalls);
}
