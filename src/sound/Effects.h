#pragma once
#include <span>
#include <string_view>
#include <vector>

namespace synth {

/// One sound effect: a fixed length and a loudness, drawn by a small function.
struct EffectSpec
{
    std::string_view id;
    double seconds;
    float peakDb; ///< frequent effects sit lower so bursts of them stay under the music
    void (*render)(std::vector<float>& out, int sampleRate);
};

/// The game's effects, in the order of the effect player's clip list.
std::span<const EffectSpec> SoundEffects();

/// The effect with this id, or null.
const EffectSpec* FindEffect(std::string_view id);

} // namespace synth
