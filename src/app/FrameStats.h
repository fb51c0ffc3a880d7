#pragma once
#include <cstdio>
#include <vector>

/// Seconds on SDL's high-resolution counter.
double SecondsNow();

/// Whole-run figures for --frame-stats: the CPU the process used and the
/// presents over the run, and each frame's time with its update and render
/// shares. The run's figures count from the end of the first frame.
class FrameStats
{
public:
    /// `keepTimes`: the frame times are kept (they grow with the run).
    explicit FrameStats(bool keepTimes) : keepTimes_(keepTimes) {}

    /// At the end of the first frame.
    void Start();
    void Presented() { ++presents_; }
    /// One frame's times, in seconds: its start, the update's start and end, the render's end.
    void Add(double frameStart, double updateStart, double updateEnd, double renderEnd);

    /// Median and 99th percentile of the last `count` frame times, in milliseconds (0 without any).
    double RecentFrameMs(size_t count, double percentile) const;
    /// The two lines of figures, with the drawable's size and the last frame's world draw.
    void Print(std::FILE* out, int drawableWidth, int drawableHeight, int instances, int drawCalls) const;

    /// The `p` quantile (0 to 1) of `values`, nearest rank; 0 for none.
    static double Percentile(std::vector<double> values, double p);

private:
    bool keepTimes_;
    double start_ = 0, cpuStart_ = 0;
    long presents_ = 0;
    std::vector<double> frameTimes_, updateTimes_, renderTimes_; ///< milliseconds
};
