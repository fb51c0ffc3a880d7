#pragma once
#include <chrono>
#include <memory>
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

namespace synth {
class PieceRendering;
}

/// SynthesizeClip a step at a time (a piece a few notes a step, an effect at
/// once), for a frame loop without threads: the same samples in the end.
class ClipMaking
{
public:
    explicit ClipMaking(std::string_view id);
    ~ClipMaking();
    ClipMaking(const ClipMaking&) = delete;
    ClipMaking& operator=(const ClipMaking&) = delete;

    /// Makes on until `budget` has passed (at least one step) or the clip is
    /// done; true once it is done.
    bool Advance(std::chrono::steady_clock::duration budget);
    /// The clip, once Advance has said it is done.
    PcmClip Take() { return std::move(clip_); }

private:
    void Finish();

    PcmClip clip_;
    std::unique_ptr<synth::PieceRendering> piece_;
    bool done_ = false;
};
