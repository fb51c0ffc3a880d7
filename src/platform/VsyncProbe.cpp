#include "platform/VsyncProbe.h"

#include <algorithm>

namespace {

double Median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

} // namespace

VsyncProbe::Verdict VsyncProbe::Add(double busy, double interval)
{
    if (verdict_ != Verdict::Unknown)
        return verdict_;
    if (skipped_ < kSkipped) {
        ++skipped_;
        return verdict_;
    }
    busy_.push_back(busy);
    interval_.push_back(interval);
    if (static_cast<int>(busy_.size()) < kSamples)
        return verdict_;
    const double period = Median(interval_), work = Median(busy_);
    // 50..80 Hz counts as "60"; faster or slower refreshes are paced by the clock instead.
    const bool nearSixty = period >= 1.0 / 80 && period <= 1.0 / 50;
    verdict_ = nearSixty && work < 0.6 * period ? Verdict::Paces : Verdict::DoesNotPace;
    return verdict_;
}
