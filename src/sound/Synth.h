#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace synth {

enum class Wave : std::uint8_t
{
    Pulse,
    Triangle,
    Saw,
    Sine,
    Noise
};

/// How one voice sounds. Times are in seconds, pitches in semitones.
struct Instrument
{
    Wave wave = Wave::Pulse;
    float duty = 0.5f; ///< pulse width, 0..1
    float gain = 1.0f;
    float attack = 0.004f; ///< linear rise to full level
    float decay = 0.2f;    ///< time constant of the fall towards `sustain`
    float sustain = 0.7f;
    float release = 0.1f;      ///< time to fall by 60 dB once the note ends
    float cutoff = 0.0f;       ///< low-pass in Hz; 0 leaves the voice unfiltered
    float cutoffEnv = 0.0f;    ///< extra cutoff at the note's start, fading with `decay`
    float resonance = 0.0f;    ///< 0..0.9
    float highpass = 0.0f;     ///< one-pole high-pass in Hz; 0 for none
    float vibratoDepth = 0.0f; ///< semitones
    float vibratoRate = 5.5f;  ///< Hz
    float vibratoDelay = 0.2f;
    float pitchEnv = 0.0f; ///< offset at the start, decaying with `pitchEnvTime` (kicks, toms)
    float pitchEnvTime = 0.03f;
    float slide = 0.0f; ///< offset reached linearly after `slideTime` (zaps, risers)
    float slideTime = 0.1f;
    float detune = 0.0f; ///< cents of a second, detuned oscillator; 0 for one
};

/// One note of a voice, in seconds from the start of the buffer.
struct Note
{
    double start = 0;
    double length = 0; ///< gate time; the release follows it
    float midi = 60;   ///< fractional MIDI note; for noise the rate of its steps
    float velocity = 1;
};

float MidiToHz(float midi);

/// Adds the note into `out` (mono, `sampleRate`), clipped to the buffer.
/// `seed` fixes the noise so a clip renders the same every time.
void RenderNote(std::span<float> out, int sampleRate, const Instrument& instrument, const Note& note,
                std::uint32_t seed);

/// A feedback echo in place: out[i] += feedback * out[i - delay], starting at `from`.
void AddEcho(std::span<float> out, int sampleRate, double delaySeconds, float feedback, std::size_t from = 0);

/// Scales to `peakDb` below full scale and converts; silence stays silence.
std::vector<std::int16_t> ToPcm16(std::span<const float> in, float peakDb);

} // namespace synth
