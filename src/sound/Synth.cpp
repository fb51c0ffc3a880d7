#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

// Pitch, vibrato and filter move slowly next to the waveform, so they are
// updated once per block; it keeps exp2 and tan out of the inner loop.
constexpr int kControlBlock = 16;

// Band-limited step correction; keeps pulse and saw edges from aliasing into
// a buzz at 22 kHz.
inline float PolyBlep(float t, float dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// sin(2 pi t) to within 0.1 %, far cheaper than std::sin per sample.
inline float FastSine(float t)
{
    float z = t < 0.5f ? 2.0f * t : 2.0f * t - 2.0f;
    float y = 4.0f * z * (1.0f - std::fabs(z));
    return 0.225f * (y * std::fabs(y) - y) + y;
}

inline std::uint32_t NextNoise(std::uint32_t& s)
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

inline float NoiseValue(std::uint32_t& s)
{
    return static_cast<float>(static_cast<std::int32_t>(NextNoise(s))) * (1.0f / 2147483648.0f);
}

struct Oscillator
{
    Wave wave;
    float duty;
    float phase = 0;
    float held = 0;
    std::uint32_t noise;

    float Next(float dt)
    {
        float t = phase;
        phase += dt;
        if (phase >= 1.0f)
            phase -= 1.0f;
        switch (wave) {
        case Wave::Pulse: {
            float v = t < duty ? 1.0f : -1.0f;
            float t2 = t + 1.0f - duty;
            if (t2 >= 1.0f)
                t2 -= 1.0f;
            return v + PolyBlep(t, dt) - PolyBlep(t2, dt);
        }
        case Wave::Saw:
            return 2.0f * t - 1.0f - PolyBlep(t, dt);
        case Wave::Triangle:
            return 1.0f - 4.0f * std::fabs(t - 0.5f);
        case Wave::Sine:
            return FastSine(t);
        case Wave::Noise:
            // Sample-and-hold at the note's rate: low notes rumble, high ones hiss.
            if (dt >= 0.5f || t + dt >= 1.0f)
                held = NoiseValue(noise);
            return held;
        }
        return 0.0f;
    }
};

// Zero-delay state-variable low-pass; stays stable while the cutoff sweeps.
struct LowPass
{
    float a1 = 0, a2 = 0, a3 = 0, k = 2;
    float ic1 = 0, ic2 = 0;

    void Set(float cutoff, float resonance, float sampleRate)
    {
        cutoff = std::clamp(cutoff, 20.0f, 0.45f * sampleRate);
        float g = std::tan(std::numbers::pi_v<float> * cutoff / sampleRate);
        k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Process(float v0)
    {
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return v2;
    }
};

} // namespace

float MidiToHz(float midi)
{
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

void RenderNote(std::span<float> out, int sampleRate, const Instrument& in, const Note& note, std::uint32_t seed)
{
    const float fs = static_cast<float>(sampleRate);
    const auto size = static_cast<std::int64_t>(out.size());
    const std::int64_t s0 = std::llround(note.start * fs);
    const std::int64_t gate = std::max<std::int64_t>(1, std::llround(note.length * fs));
    const std::int64_t total = gate + std::max<std::int64_t>(1, std::llround(in.release * fs));
    if (s0 >= size || s0 + total <= 0)
        return;

    const float amp = in.gain * note.velocity;
    const float baseHz = MidiToHz(note.midi);
    const float attackStep = 1.0f / std::max(1.0f, in.attack * fs);
    const float decayMul = in.decay > 0 ? std::exp(-1.0f / (in.decay * fs)) : 0.0f;
    const float releaseMul = std::exp(std::log(0.001f) / static_cast<float>(total - gate));
    const float detuneRatio = std::exp2(in.detune / 1200.0f);
    const bool filtered = in.cutoff > 0 || in.cutoffEnv > 0;
    const float hpCoef = in.highpass > 0 ? 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * in.highpass / fs) : 0;

    Oscillator osc1{in.wave, in.duty, 0, 0, seed | 1u};
    Oscillator osc2{in.wave, in.duty, 0.37f, 0, (seed * 2654435761u) | 1u};
    LowPass lp;
    float hpState = 0;
    float env = 0;
    enum
    {
        Attack,
        Decay,
        Release
    } stage = Attack;

    const std::int64_t first = std::max<std::int64_t>(0, -s0);
    const std::int64_t last = std::min(total, size - s0);
    for (std::int64_t block = 0; block < last; block += kControlBlock) {
        const float t = static_cast<float>(block) / fs;
        float semis = 0;
        if (in.vibratoDepth > 0 && t > in.vibratoDelay) {
            // Vibrato fades in over a quarter second so held notes bloom.
            float depth = in.vibratoDepth * std::min(1.0f, (t - in.vibratoDelay) * 4.0f);
            semis += depth * FastSine(std::fmod(t * in.vibratoRate, 1.0f));
        }
        if (in.pitchEnv != 0)
            semis += in.pitchEnv * std::exp(-t / in.pitchEnvTime);
        if (in.slide != 0)
            semis += in.slide * std::min(1.0f, t / in.slideTime);
        const float dt = std::min(0.5f, baseHz * std::exp2(semis / 12.0f) / fs);
        const float dt2 = std::min(0.5f, dt * detuneRatio);
        if (filtered && (block == 0 || in.cutoffEnv > 0)) {
            float fc = in.cutoff + (in.cutoffEnv > 0 ? in.cutoffEnv * std::exp(-t / std::max(in.decay, 1e-3f)) : 0);
            lp.Set(fc > 0 ? fc : 0.45f * fs, in.resonance, fs);
        }

        const std::int64_t blockEnd = std::min(block + kControlBlock, last);
        for (std::int64_t i = block; i < blockEnd; ++i) {
            if (i == gate)
                stage = Release;
            switch (stage) {
            case Attack:
                env += attackStep;
                if (env >= 1.0f) {
                    env = 1.0f;
                    stage = Decay;
                }
                break;
            case Decay:
                env = in.sustain + (env - in.sustain) * decayMul;
                break;
            case Release:
                env *= releaseMul;
                break;
            }
            float v = osc1.Next(dt);
            if (in.detune != 0)
                v = 0.5f * (v + osc2.Next(dt2));
            if (filtered)
                v = lp.Process(v);
            if (hpCoef > 0) {
                hpState += hpCoef * (v - hpState);
                v -= hpState;
            }
            if (i >= first)
                out[static_cast<std::size_t>(s0 + i)] += v * env * amp;
        }
    }
}

void AddEcho(std::span<float> out, int sampleRate, double delaySeconds, float feedback, std::size_t from)
{
    const auto delay = static_cast<std::size_t>(std::llround(delaySeconds * sampleRate));
    if (delay == 0)
        return;
    for (std::size_t i = std::max(from, delay); i < out.size(); ++i)
        out[i] += feedback * out[i - delay];
}

std::vector<std::int16_t> ToPcm16(std::span<const float> in, float peakDb)
{
    float peak = 0;
    for (float v : in)
        peak = std::max(peak, std::fabs(v));
    std::vector<std::int16_t> pcm(in.size());
    if (peak <= 0)
        return pcm;
    const float scale = std::pow(10.0f, peakDb / 20.0f) * 32767.0f / peak;
    for (std::size_t i = 0; i < in.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::clamp(std::lrint(in[i] * scale), -32767L, 32767L));
    return pcm;
}

} // namespace synth
