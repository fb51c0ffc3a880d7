#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

// Level and brightness measures of a 16-bit clip, for the sound tests.

inline double Dbfs(double linear)
{
    return 20.0 * std::log10(std::max(linear, 1e-12) / 32767.0);
}

inline double PeakDbfs(std::span<const std::int16_t> s)
{
    int peak = 0;
    for (std::int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return Dbfs(peak);
}

inline double RmsDbfs(std::span<const std::int16_t> s)
{
    if (s.empty())
        return Dbfs(0);
    double sum = 0;
    for (std::int16_t v : s)
        sum += static_cast<double>(v) * v;
    return Dbfs(std::sqrt(sum / static_cast<double>(s.size())));
}

/// Sign changes per second, ignoring the quiet floor: a rough brightness, and
/// for a single voice a rough pitch.
inline double CrossingsPerSecond(std::span<const std::int16_t> s, int sampleRate)
{
    if (s.size() < 2)
        return 0;
    int crossings = 0;
    int sign = 0;
    for (std::int16_t v : s) {
        int now = v > 200 ? 1 : v < -200 ? -1 : 0;
        if (now != 0 && sign != 0 && now != sign)
            ++crossings;
        if (now != 0)
            sign = now;
    }
    return crossings * static_cast<double>(sampleRate) / static_cast<double>(s.size());
}

/// Level of what a one-pole filter at `cutoff` lets through, low or high side.
inline double BandRmsDbfs(std::span<const std::int16_t> s, int sampleRate, double cutoff, bool high)
{
    const double a = 1.0 - std::exp(-2.0 * 3.141592653589793 * cutoff / sampleRate);
    double lp = 0, lp2 = 0, sum = 0;
    for (std::int16_t v : s) {
        lp += a * (v - lp);
        lp2 += a * (lp - lp2);
        double out = high ? v - lp2 : lp2;
        sum += out * out;
    }
    return Dbfs(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, s.size()))));
}

/// Zero-lag correlation of the overlap, 1 for the same shape at any level.
inline double Similarity(std::span<const std::int16_t> a, std::span<const std::int16_t> b)
{
    const std::size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}
