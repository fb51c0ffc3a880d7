#include "platform/FieldResolution.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

bool FieldResolution::SoftwareRenderer(const char* name)
{
    if (!name)
        return false;
    const std::string_view n(name);
    for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (n.find(soft) != std::string_view::npos)
            return true;
    return false;
}

void FieldResolution::Add(double seconds)
{
    ++frames_;
    if (fixed_)
        return;
    window_.push_back(seconds);
    if (static_cast<int>(window_.size()) < (trial_ ? kTrialFrames : kWindow))
        return;
    // The 90th percentile: a single slow frame (a scene load, a burst) is no trend.
    std::sort(window_.begin(), window_.end());
    const double slow = window_[window_.size() * 9 / 10];
    window_.clear();
    const int last = floor_;
    if (trial_) {
        trial_ = false;
        if (slow > 0.92 * before_) {
            --level_;
            // Slow frames are what a trial costs: after a few that did not pay, no more.
            retryAt_ = ++failedTrials_ >= kTrials ? -1 : frames_ + kRetryFrames;
            return;
        }
    }
    if (slow > 0.85 * budget_ && level_ < last && retryAt_ >= 0 && frames_ >= retryAt_) {
        before_ = slow;
        trial_ = true;
        ++level_;
    } else if (slow < 0.55 * budget_ && level_ > 0) {
        --level_; // one level up adds at most a third to the fill (0.6 to 0.7): still under the mark
    }
}

void FieldResolution::SetCanvasHeight(int pixels)
{
    int lowest = 0;
    while (lowest + 1 < static_cast<int>(std::size(kLevels)) &&
           kLevels[lowest + 1] * static_cast<float>(pixels) >= static_cast<float>(kMinHeight) - 0.5f)
        ++lowest;
    floor_ = lowest;
    if (!fixed_ && level_ > floor_)
        level_ = floor_;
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
