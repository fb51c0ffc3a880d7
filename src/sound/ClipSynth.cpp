/*
 * Makes sound clips as trimmed 16-bit samples from an id. ClipMaking looks the id up among the
 * effects, then among the pieces: an effect is rendered whole in the constructor, a piece in steps
 * through Advance. SynthesizeClip drives the same class to its end in one call, so both ways share
 * one path. Take may be called only after Advance has returned true.
 */
#include "sound/ClipSynth.h"

#include "sound/Effects.h"
#include "sound/Composer.h"
#include "sound/Pieces.h"
#include "sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::array<std::string_view, 16> kEffectIds = {
    "btnSound", "okSound", "bulletPlayer", "countDown", "gameOver",   "gameClear", "block1",   "block2",
    "ball",     "coin",    "retry",        "item",      "bossBullet", "bossHP",    "playerHP", "locked",
};

constexpr std::array<std::string_view, 13> kMusicIds = {
    "title",      "stage1_3",   "stage4_6",   "stage7_9", "stage11_13", "stage14_16", "stage17_19",
    "stage21_23", "stage24_26", "stage27_29", "boss1_2",  "boss3",      "ending",
};

// Music plays alone on its group and can use the whole range; the mixer sets
// its level against the effects.
constexpr float kMusicPeakDb = -1.0f;

// Trailing samples that round to near nothing are cut, so a clip's length is
// what can be heard.
void TrimSilence(std::vector<std::int16_t>& pcm)
{
    // Cuts from the end while samples are -1, 0 or 1: 300, -2, 1, 0 keeps the first two. A clip
    // quiet throughout becomes empty.
    std::size_t end = pcm.size();
    while (end > 0 && std::abs(pcm[end - 1]) < 2)
        --end;
    pcm.resize(end);
}

} // namespace

double PcmClip::Seconds() const
{
    if (sampleRate <= 0 || channels <= 0)
        return 0;
    // 44100 mono samples at 22050 make 2 seconds; with two channels they make 1.
    return static_cast<double>(samples.size()) / channels / sampleRate;
}

std::span<const std::string_view> EffectClipIds()
{
    return kEffectIds;
}

std::span<const std::string_view> MusicClipIds()
{
    return kMusicIds;
}

bool IsMusicClip(std::string_view id)
{
    return std::find(kMusicIds.begin(), kMusicIds.end(), id) != kMusicIds.end();
}

PcmClip SynthesizeClip(std::string_view id)
{
    ClipMaking making(id);
    while (!making.Advance(std::chrono::steady_clock::duration::max())) {
    }
    return making.Take();
}

ClipMaking::ClipMaking(std::string_view id)
{
    clip_.sampleRate = kClipSampleRate;
    clip_.channels = 1;
    if (const synth::EffectSpec* e = synth::FindEffect(id)) {
        // Effects take well under a millisecond: made at once.
        std::vector<float> buffer(static_cast<std::size_t>(std::ceil(e->seconds * kClipSampleRate)));
        e->render(buffer, kClipSampleRate);
        clip_.samples = synth::ToPcm16(buffer, e->peakDb);
        Finish();
    } else if (const synth::PieceSpec* p = synth::FindPiece(id)) {
        // From here until done_ is set, piece_ is never null, which Advance relies on.
        piece_ = std::make_unique<synth::PieceRendering>(*p, kClipSampleRate);
    } else {
        Finish();
    }
}

// Defined here because the header only declares PieceRendering, and unique_ptr needs the full type
// to delete it.
ClipMaking::~ClipMaking() = default;

bool ClipMaking::Advance(std::chrono::steady_clock::duration budget)
{
    if (done_)
        return true;
    if (!piece_->Advance(budget))
        return false;
    clip_.samples = synth::ToPcm16(piece_->Take(), kMusicPeakDb);
    piece_.reset();
    Finish();
    return true;
}

void ClipMaking::Finish()
{
    TrimSilence(clip_.samples);
    clip_.samples.shrink_to_fit();
    done_ = true;
}
