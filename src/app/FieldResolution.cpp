#include "app/FieldResolution.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void FieldResolution::Add(double seconds)
{
    ++frames_;
    if (fixed_)
        return;
    window_.push_back(seconds);
    if (static_cast<int>(window_.size()) < kWindow)
        return;
    // The 90th percentile: a single slow frame (a scene load, a burst) is no trend.
    std::sort(window_.begin(), window_.end());
    const double slow = window_[window_.size() * 9 / 10];
    window_.clear();
    constexpr int last = static_cast<int>(std::size(kLevels)) - 1;
    if (trial_) {
        trial_ = false;
        if (slow > 0.92 * before_) {
            --level_;
            retryAt_ = frames_ + kRetryFrames;
            return;
        }
    }
    if (slow > 0.85 * budget_ && level_ < last && frames_ >= retryAt_) {
        before_ = slow;
        trial_ = true;
        ++level_;
    } else if (slow < 0.55 * budget_ && level_ > 0) {
        --level_; // one level up adds at most a third to the fill (0.6 to 0.7): still under the mark
    }
}

void FieldResolution::Fix(float scale)
{
    fixed_ = scale > 0;
    if (!fixed_)
        return;
    int best = 0;
    for (int i = 0; i < static_cast<int>(std::size(kLevels)); ++i)
        if (std::abs(kLevels[i] - scale) < std::abs(kLevels[best] - scale))
            best = i;
    level_ = best;
}
