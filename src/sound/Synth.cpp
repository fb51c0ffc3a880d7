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

template <Wave W> struct Oscillator
{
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
        if constexpr (W == Wave::Pulse) {
            float v = t < duty ? 1.0f : -1.0f;
            float t2 = t + 1.0f - duty;
            if (t2 >= 1.0f)
                t2 -= 1.0f;
            return v + PolyBlep(t, dt) - PolyBlep(t2, dt);
        } else if constexpr (W == Wave::Saw) {
            return 2.0f * t - 1.0f - PolyBlep(t, dt);
        } else if constexpr (W == Wave::Triangle) {
            return 1.0f - 4.0f * std::fabs(t - 0.5f);
        } else if constexpr (W == Wave::Sine) {
            return FastSine(t);
        } else {
            // Sample-and-hold at the note's rate: low notes rumble, high ones hiss.
            if (dt >= 0.5f || t + dt >= 1.0f)
                held = NoiseValue(noise);
            return held;
        }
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

namespace {

struct Voice
{
    std::span<float> out;
    float fs;
    std::int64_t s0, gate, total;
    float amp, baseHz, attackStep, decayMul, releaseMul, detuneRatio, hpCoef;
    std::uint32_t seed;
};

// One copy per waveform and option set, so the per-sample loop has no branches
// on the instrument.
template <Wave W, bool Detuned, bool Filtered, bool HighPassed> void RenderVoice(const Voice& v, const Instrument& in)
{
    Oscillator<W> osc1{in.duty, 0, 0, v.seed | 1u};
    Oscillator<W> osc2{in.duty, 0.37f, 0, (v.seed * 2654435761u) | 1u};
    LowPass lp;
    float hpState = 0;
    float env = 0;
    enum
    {
        Attack,
        Decay,
        Release
    } stage = Attack;

    const auto size = static_cast<std::int64_t>(v.out.size());
    const std::int64_t first = std::max<std::int64_t>(0, -v.s0);
    const std::int64_t last = std::min(v.total, size - v.s0);
    for (std::int64_t block = 0; block < last; block += kControlBlock) {
        const float t = static_cast<float>(block) / v.fs;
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
        const float dt = std::min(0.5f, semis != 0 ? v.baseHz * std::exp2(semis / 12.0f) / v.fs : v.baseHz / v.fs);
        const float dt2 = std::min(0.5f, dt * v.detuneRatio);
        if constexpr (Filtered) {
            if (block == 0 || in.cutoffEnv > 0) {
                float fc = in.cutoff + (in.cutoffEnv > 0 ? in.cutoffEnv * std::exp(-t / std::max(in.decay, 1e-3f)) : 0);
                lp.Set(fc > 0 ? fc : 0.45f * v.fs, in.resonance, v.fs);
            }
        }

        const std::int64_t blockEnd = std::min(block + kControlBlock, last);
        for (std::int64_t i = block; i < blockEnd; ++i) {
            if (i == v.gate)
                stage = Release;
            switch (stage) {
            case Attack:
                env += v.attackStep;
                if (env >= 1.0f) {
                    env = 1.0f;
                    stage = Decay;
                }
                break;
            case Decay:
                env = in.sustain + (env - in.sustain) * v.decayMul;
                break;
            case Release:
                env *= v.releaseMul;
                break;
            }
            float x = osc1.Next(dt);
            if constexpr (Detuned)
                x = 0.5f * (x + osc2.Next(dt2));
            if constexpr (Filtered)
                x = lp.Process(x);
            if constexpr (HighPassed) {
                hpState += v.hpCoef * (x - hpState);
                x -= hpState;
            }
            if (i >= first)
                v.out[static_cast<std::size_t>(v.s0 + i)] += x * env * v.amp;
        }
    }
}

template <Wave W> void RenderWave(const Voice& v, const Instrument& in)
{
    const bool detuned = in.detune != 0;
    const bool filtered = in.cutoff > 0 || in.cutoffEnv > 0;
    const bool hp = v.hpCoef > 0;
    const int key = (detuned ? 4 : 0) | (filtered ? 2 : 0) | (hp ? 1 : 0);
    switch (key) {
    case 0:
        return RenderVoice<W, false, false, false>(v, in);
    case 1:
        return RenderVoice<W, false, false, true>(v, in);
    case 2:
        return RenderVoice<W, false, true, false>(v, in);
    case 3:
        return RenderVoice<W, false, true, true>(v, in);
    case 4:
        return RenderVoice<W, true, false, false>(v, in);
    case 5:
        return RenderVoice<W, true, false, true>(v, in);
    case 6:
        return RenderVoice<W, true, true, false>(v, in);
    default:
        return RenderVoice<W, true, true, true>(v, in);
    }
}

} // namespace

void RenderNote(std::span<float> out, int sampleRate, const Instrument& in, const Note& note, std::uint32_t seed)
{
    Voice v;
    v.out = out;
    v.fs = static_cast<float>(sampleRate);
    v.s0 = std::llround(note.start * v.fs);
    v.gate = std::max<std::int64_t>(1, std::llround(note.length * v.fs));
    v.total = v.gate + std::max<std::int64_t>(1, std::llround(in.release * v.fs));
    if (v.s0 >= static_cast<std::int64_t>(out.size()) || v.s0 + v.total <= 0)
        return;
    v.amp = in.gain * note.velocity;
    v.baseHz = MidiToHz(note.midi);
    v.attackStep = 1.0f / std::max(1.0f, in.attack * v.fs);
    v.decayMul = in.decay > 0 ? std::exp(-1.0f / (in.decay * v.fs)) : 0.0f;
    v.releaseMul = std::exp(std::log(0.001f) / static_cast<float>(v.total - v.gate));
    v.detuneRatio = std::exp2(in.detune / 1200.0f);
    v.hpCoef = in.highpass > 0 ? 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * in.highpass / v.fs) : 0;
    v.seed = seed;
    switch (in.wave) {
    case Wave::Pulse:
        return RenderWave<Wave::Pulse>(v, in);
    case Wave::Saw:
        return RenderWave<Wave::Saw>(v, in);
    case Wave::Triangle:
        return RenderWave<Wave::Triangle>(v, in);
    case Wave::Sine:
        return RenderWave<Wave::Sine>(v, in);
    case Wave::Noise:
        return RenderWave<Wave::Noise>(v, in);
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
