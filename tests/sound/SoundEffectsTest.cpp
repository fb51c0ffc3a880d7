#include "SignalMeasures.h"
#include "sound/ClipSynth.h"
#include "sound/Effects.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const std::map<std::string, PcmClip, std::less<>>& AllEffects()
{
    static const auto clips = [] {
        std::map<std::string, PcmClip, std::less<>> m;
        for (std::string_view id : EffectClipIds())
            m.emplace(std::string(id), SynthesizeClip(id));
        return m;
    }();
    return clips;
}

std::span<const std::int16_t> Slice(const PcmClip& c, double from, double to)
{
    auto a = static_cast<std::size_t>(from * c.sampleRate);
    auto b = std::min(c.samples.size(), static_cast<std::size_t>(to * c.sampleRate));
    return std::span(c.samples).subspan(std::min(a, b), b - std::min(a, b));
}

} // namespace

TEST(SoundEffects, TheClipsInTheEffectPlayersOrder)
{
    const std::vector<std::string_view> expected = {
        "btnSound", "okSound", "bulletPlayer", "countDown", "gameOver",   "gameClear", "block1",   "block2",
        "ball",     "coin",    "retry",        "item",      "bossBullet", "bossHP",    "playerHP", "locked"};
    EXPECT_EQ(std::vector<std::string_view>(EffectClipIds().begin(), EffectClipIds().end()), expected);
    for (std::string_view id : expected)
        EXPECT_FALSE(IsMusicClip(id)) << id;
}

TEST(SoundEffects, EveryEffectIsShortAudibleAndLeavesHeadroom)
{
    for (std::string_view id : EffectClipIds()) {
        SCOPED_TRACE(std::string(id));
        const PcmClip& c = AllEffects().find(id)->second;
        const synth::EffectSpec* effect = synth::FindEffect(id);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(c.sampleRate, kClipSampleRate);
        EXPECT_EQ(c.channels, 1);
        EXPECT_DOUBLE_EQ(c.Seconds(), static_cast<double>(c.samples.size()) / kClipSampleRate);
        EXPECT_GT(c.Seconds(), 0.015);
        EXPECT_LE(c.Seconds(), effect->seconds + 1.0 / kClipSampleRate);
        EXPECT_LT(c.Seconds(), 2.0);
        // A few effects at once must fit under full scale: none reaches -1 dBFS.
        EXPECT_LE(PeakDbfs(c.samples), -0.9);
        EXPECT_GT(PeakDbfs(c.samples), -12.0);
        EXPECT_GT(RmsDbfs(c.samples), -30.0);
        // The clip fades out rather than stopping on a click.
        EXPECT_LT(std::abs(c.samples.back()), 400);
    }
}

TEST(SoundEffects, SynthesisIsRepeatableAndUnknownIdsAreSilent)
{
    for (std::string_view id : {"bossHP", "gameClear", "block2"})
        EXPECT_EQ(SynthesizeClip(id).samples, AllEffects().find(id)->second.samples) << id;
    PcmClip none = SynthesizeClip("no such clip");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.Seconds(), 0.0);
}

TEST(SoundEffects, NoTwoEffectsSoundAlike)
{
    const auto& clips = AllEffects();
    for (auto a = clips.begin(); a != clips.end(); ++a)
        for (auto b = std::next(a); b != clips.end(); ++b)
            EXPECT_LT(std::abs(Similarity(a->second.samples, b->second.samples)), 0.8)
                << a->first << " vs " << b->first;
}

TEST(SoundEffects, EachEffectFitsItsMoment)
{
    const auto& fx = AllEffects();
    const auto bright = [&](std::string_view id) {
        const PcmClip& c = fx.find(id)->second;
        return CrossingsPerSecond(c.samples, c.sampleRate);
    };
    struct Brighter
    {
        std::string_view bright, dull;
    };
    const Brighter pairs[] = {
        {"coin", "ball"},     // chime against thump
        {"block2", "ball"},   // a block tick is brighter than the ball
        {"block2", "block1"}, // the unused knock is the duller block sound
        {"coin", "playerHP"}, // the hurt buzz is low
        {"bossBullet", "playerHP"},
    };
    for (const Brighter& p : pairs)
        EXPECT_GT(bright(p.bright), 2.0 * bright(p.dull)) << p.bright << " vs " << p.dull;

    struct Contour
    {
        std::string_view id;
        double earlyFrom, earlyTo, lateFrom, lateTo;
        bool rises;
    };
    const Contour contours[] = {
        {"gameOver", 0.0, 0.25, 0.9, 1.4, false},  // falling phrase
        {"gameClear", 0.0, 0.09, 0.35, 0.9, true}, // rising fanfare
        {"bulletPlayer", 0.0, 0.03, 0.08, 0.12, false}, {"bossBullet", 0.0, 0.04, 0.15, 0.22, false},
        {"retry", 0.0, 0.1, 0.3, 0.42, true},           {"okSound", 0.0, 0.05, 0.08, 0.15, true},
    };
    for (const Contour& c : contours) {
        const PcmClip& clip = fx.find(c.id)->second;
        double early = CrossingsPerSecond(Slice(clip, c.earlyFrom, c.earlyTo), clip.sampleRate);
        double late = CrossingsPerSecond(Slice(clip, c.lateFrom, c.lateTo), clip.sampleRate);
        if (c.rises)
            EXPECT_GT(late, early * 1.1) << c.id;
        else
            EXPECT_LT(late * 1.1, early) << c.id;
    }
    // Clicks and hits are over before the next frame of a busy rally.
    for (std::string_view id : {"btnSound", "block2", "ball"})
        EXPECT_LT(fx.find(id)->second.Seconds(), 0.1) << id;
}

TEST(PcmClip, SecondsCountFramesNotSamples)
{
    struct Case
    {
        std::size_t samples;
        int rate, channels;
        double seconds;
    };
    const Case cases[] = {{44100, 22050, 1, 2.0}, {44100, 22050, 2, 1.0}, {44100, 44100, 1, 1.0}, {100, 0, 1, 0.0}};
    for (const Case& c : cases) {
        PcmClip clip{std::vector<std::int16_t>(c.samples), c.rate, c.channels};
        EXPECT_DOUBLE_EQ(clip.Seconds(), c.seconds) << c.samples << " at " << c.rate << " x" << c.channels;
        EXPECT_EQ(clip.Bytes(), c.samples * 2);
    }
}
