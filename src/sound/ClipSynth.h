#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// Signed 16-bit PCM, interleaved when `channels` > 1.
struct PcmClip
{
    std::vector<std::int16_t> samples;
    int sampleRate = 0;
    int channels = 1;

    double Seconds() const;
    std::size_t Bytes() const { return samples.size() * sizeof(std::int16_t); }
    bool empty() const { return samples.empty(); }
};

/// Every clip is made at this rate, mono: ample for chip voices, and a two-minute
/// piece stays near 5 MB.
constexpr int kClipSampleRate = 22050;

/// The effect clips, in the order of the effect player's list.
std::span<const std::string_view> EffectClipIds();
/// The music clips, in the order of the music player's list.
std::span<const std::string_view> MusicClipIds();
bool IsMusicClip(std::string_view id);

/// Makes the clip from scratch; the same id gives the same samples every time.
/// An unknown id gives an empty clip. Safe to call from any thread.
PcmClip SynthesizeClip(std::string_view id);
