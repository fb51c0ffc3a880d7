#pragma once
#include <vector>

/// Tells from the first frames presented whether presenting waits for a
/// display refresh near 60 Hz. A swap interval that is accepted may still
/// not throttle (a virtual X server has no vertical blank), so it is judged
/// by what the presents do: the picture finished early in the frame, yet
/// presents return one refresh apart.
class VsyncProbe
{
public:
    enum class Verdict
    {
        Unknown,
        Paces,
        DoesNotPace
    };
    static constexpr int kSkipped = 4;  ///< the first frames build caches and say nothing
    static constexpr int kSamples = 24; ///< frames looked at after those

    /// `busy`: seconds from the frame's start until its picture was finished;
    /// `interval`: seconds between the returns of this present and the one before.
    Verdict Add(double busy, double interval);
    /// For a swap interval the driver refused.
    void Refused() { verdict_ = Verdict::DoesNotPace; }
    Verdict verdict() const { return verdict_; }

private:
    int skipped_ = 0;
    std::vector<double> busy_, interval_;
    Verdict verdict_ = Verdict::Unknown;
};
