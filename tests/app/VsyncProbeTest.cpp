// Whether presents wait for the display, judged from timed frames.
#include "platform/VsyncProbe.h"

#include <gtest/gtest.h>

namespace {

VsyncProbe::Verdict Judge(double busyMs, double intervalMs)
{
    VsyncProbe probe;
    // Start-up frames are slow and must not sway the verdict.
    for (int i = 0; i < VsyncProbe::kSkipped; ++i)
        probe.Add(0.2, 0.2);
    VsyncProbe::Verdict v = VsyncProbe::Verdict::Unknown;
    for (int i = 0; i < VsyncProbe::kSamples; ++i) {
        EXPECT_EQ(v, VsyncProbe::Verdict::Unknown) << "decided after " << i << " samples";
        v = probe.Add(busyMs / 1000, intervalMs / 1000);
    }
    return v;
}

TEST(VsyncProbe, PacesOnlyWhenQuickFramesArePresentedAbout60TimesASecond)
{
    using V = VsyncProbe::Verdict;
    const struct
    {
        double busy, interval;
        V verdict;
    } cases[] = {
        {3, 16.7, V::Paces},          // a 60 Hz display
        {3, 13.3, V::Paces},          // 75 Hz
        {2, 2.6, V::DoesNotPace},     // no vertical blank: presents come as fast as frames
        {15.5, 16.7, V::DoesNotPace}, // slow frames that only look paced
        {2, 6.9, V::DoesNotPace},     // 144 Hz: the clock keeps 60
        {3, 33.3, V::DoesNotPace},    // 30 Hz
    };
    for (const auto& c : cases)
        EXPECT_EQ(Judge(c.busy, c.interval), c.verdict) << c.busy << " ms busy, " << c.interval << " ms apart";
}

TEST(VsyncProbe, ARefusedSwapIntervalNeverPaces)
{
    VsyncProbe probe;
    probe.Refused();
    EXPECT_EQ(probe.Add(0.003, 0.0167), VsyncProbe::Verdict::DoesNotPace);
}

} // namespace
