#include "sound/Effects.h"

#include "sound/Synth.h"

#include <cmath>

namespace synth {
namespace {

Instrument Blip(Wave wave, float duty, float decay, float sustain, float release)
{
    return {.wave = wave, .duty = duty, .attack = 0.002f, .decay = decay, .sustain = sustain, .release = release};
}

void Play(std::vector<float>& out, int rate, const Instrument& in, double start, double length, float midi,
          float velocity = 1.0f, std::uint32_t seed = 1)
{
    RenderNote(out, rate, in, {start, length, midi, velocity}, seed);
}

// A navigation tap: a tiny, high click that never gets in the way.
void Button(std::vector<float>& out, int rate)
{
    Instrument click = Blip(Wave::Pulse, 0.5f, 0.012f, 0, 0.01f);
    click.pitchEnv = 12;
    click.pitchEnvTime = 0.004f;
    click.cutoff = 6000;
    Play(out, rate, click, 0, 0.012, 84);
    Instrument tick = Blip(Wave::Noise, 0.5f, 0.004f, 0, 0.005f);
    tick.highpass = 3000;
    Play(out, rate, tick, 0, 0.004, 127, 0.5f);
}

// Buying, using, choosing: two quick rising notes, a fifth apart.
void Ok(std::vector<float>& out, int rate)
{
    Instrument blip = Blip(Wave::Pulse, 0.25f, 0.08f, 0.5f, 0.05f);
    blip.cutoff = 7000;
    Play(out, rate, blip, 0, 0.055, 81, 0.8f);
    Play(out, rate, blip, 0.065, 0.1, 88);
}

// The paddle's shot: a short falling "pew".
void BulletPlayer(std::vector<float>& out, int rate)
{
    Instrument pew = Blip(Wave::Pulse, 0.25f, 0.08f, 0.4f, 0.04f);
    pew.slide = -30;
    pew.slideTime = 0.14f;
    pew.cutoff = 6000;
    Play(out, rate, pew, 0, 0.11, 96);
}

// The "3" of the start count: a clean beep with a sine underneath for body.
void CountDown(std::vector<float>& out, int rate)
{
    Instrument beep = Blip(Wave::Pulse, 0.5f, 0.3f, 0.8f, 0.08f);
    beep.cutoff = 4500;
    Play(out, rate, beep, 0, 0.26, 81, 0.7f);
    Play(out, rate, Blip(Wave::Sine, 0.5f, 0.3f, 0.8f, 0.08f), 0, 0.26, 69, 0.6f);
}

// Three falling semitones and a long, sinking last note.
void GameOver(std::vector<float>& out, int rate)
{
    Instrument voice = Blip(Wave::Pulse, 0.5f, 0.2f, 0.6f, 0.1f);
    voice.cutoff = 2400;
    const float phrase[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        Play(out, rate, voice, 0.26 * i, 0.22, phrase[i], 0.9f);
    Instrument last = voice;
    last.vibratoDepth = 0.5f;
    last.vibratoRate = 5.0f;
    last.vibratoDelay = 0.1f;
    last.slide = -2;
    last.slideTime = 0.7f;
    last.release = 0.25f;
    Play(out, rate, last, 0.78, 0.72, 64);
    Instrument low = Blip(Wave::Triangle, 0.5f, 0.4f, 0.7f, 0.2f);
    for (int i = 0; i < 3; ++i)
        Play(out, rate, low, 0.26 * i, 0.22, phrase[i] - 12, 0.8f);
    low.slide = -2;
    low.slideTime = 0.7f;
    Play(out, rate, low, 0.78, 0.72, 52, 0.8f);
}

// Up the major triad to the octave, held, over a second voice a third below.
void GameClear(std::vector<float>& out, int rate)
{
    Instrument brass = Blip(Wave::Pulse, 0.25f, 0.25f, 0.7f, 0.2f);
    brass.cutoff = 5000;
    Instrument held = brass;
    held.vibratoDepth = 0.25f;
    held.vibratoDelay = 0.15f;
    Instrument second = Blip(Wave::Pulse, 0.5f, 0.25f, 0.6f, 0.2f);
    second.cutoff = 3000;
    const float top[] = {72, 76, 79}, low[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        Play(out, rate, brass, 0.1 * i, 0.085, top[i]);
        Play(out, rate, second, 0.1 * i, 0.085, low[i], 0.5f);
    }
    Play(out, rate, held, 0.3, 0.85, 84);
    Play(out, rate, second, 0.3, 0.85, 79, 0.5f);
    Play(out, rate, Blip(Wave::Triangle, 0.5f, 0.5f, 0.6f, 0.2f), 0.3, 0.85, 60, 0.8f);
    Instrument shimmer = Blip(Wave::Noise, 0.5f, 0.3f, 0, 0.2f);
    shimmer.highpass = 5000;
    Play(out, rate, shimmer, 0.3, 0.3, 127, 0.25f);
}

// A wooden knock, lower than the block hit.
void Block1(std::vector<float>& out, int rate)
{
    Instrument wood = Blip(Wave::Triangle, 0.5f, 0.035f, 0, 0.02f);
    wood.pitchEnv = 5;
    wood.pitchEnvTime = 0.01f;
    Play(out, rate, wood, 0, 0.04, 72);
    Instrument knock = Blip(Wave::Noise, 0.5f, 0.008f, 0, 0.01f);
    knock.cutoff = 2500;
    Play(out, rate, knock, 0, 0.01, 127, 0.4f);
}

// A block hit: bright and short, so a flurry of hits stays crisp.
void Block2(std::vector<float>& out, int rate)
{
    Instrument tick = Blip(Wave::Pulse, 0.25f, 0.03f, 0, 0.02f);
    tick.pitchEnv = 7;
    tick.pitchEnvTime = 0.006f;
    Play(out, rate, tick, 0, 0.035, 93);
    Instrument air = Blip(Wave::Noise, 0.5f, 0.01f, 0, 0.01f);
    air.highpass = 5000;
    Play(out, rate, air, 0, 0.012, 127, 0.5f);
}

// The ball against anything: a low, dull thump under everything else.
void Ball(std::vector<float>& out, int rate)
{
    Instrument thump = Blip(Wave::Sine, 0.5f, 0.045f, 0, 0.03f);
    thump.pitchEnv = 12;
    thump.pitchEnvTime = 0.012f;
    Play(out, rate, thump, 0, 0.05, 45);
    Instrument body = Blip(Wave::Triangle, 0.5f, 0.03f, 0, 0.02f);
    body.cutoff = 800;
    Play(out, rate, body, 0, 0.03, 57, 0.5f);
}

// The coin chime: B then E, up a fourth, ringing with an octave shimmer.
void Coin(std::vector<float>& out, int rate)
{
    Instrument chime = Blip(Wave::Pulse, 0.25f, 0.25f, 0.3f, 0.15f);
    Play(out, rate, chime, 0, 0.07, 83, 0.8f);
    Play(out, rate, chime, 0.07, 0.3, 88);
    Play(out, rate, Blip(Wave::Sine, 0.5f, 0.15f, 0.2f, 0.15f), 0.07, 0.25, 100, 0.4f);
}

// The relaunch after a lost ball: a warbling rise, like winding back up.
void Retry(std::vector<float>& out, int rate)
{
    Instrument rise = Blip(Wave::Pulse, 0.125f, 0.5f, 0.8f, 0.1f);
    rise.slide = 24;
    rise.slideTime = 0.4f;
    rise.vibratoDepth = 0.6f;
    rise.vibratoRate = 14;
    rise.vibratoDelay = 0;
    rise.cutoff = 5000;
    Play(out, rate, rise, 0, 0.42, 60, 0.8f);
    Instrument sub = Blip(Wave::Triangle, 0.5f, 0.5f, 0.8f, 0.1f);
    sub.slide = 24;
    sub.slideTime = 0.4f;
    Play(out, rate, sub, 0, 0.42, 48, 0.6f);
}

// A pickup: a quick sparkle of high notes up a major chord, echoed.
void Item(std::vector<float>& out, int rate)
{
    Instrument bell = Blip(Wave::Pulse, 0.125f, 0.08f, 0.1f, 0.12f);
    Instrument glass = Blip(Wave::Sine, 0.5f, 0.12f, 0, 0.12f);
    const float notes[] = {84, 88, 91, 96, 100, 103};
    for (int i = 0; i < 6; ++i) {
        Play(out, rate, bell, 0.04 * i, 0.04, notes[i], 0.7f);
        Play(out, rate, glass, 0.04 * i, 0.05, notes[i] + 12, 0.4f);
    }
    AddEcho(out, rate, 0.09, 0.35f);
}

// Enemy fire: a harsh falling zap with grit.
void BossBullet(std::vector<float>& out, int rate)
{
    Instrument zap = Blip(Wave::Saw, 0.5f, 0.15f, 0.5f, 0.05f);
    zap.slide = -36;
    zap.slideTime = 0.22f;
    zap.cutoff = 5000;
    Play(out, rate, zap, 0, 0.2, 86);
    Instrument grit = Blip(Wave::Noise, 0.5f, 0.08f, 0, 0.05f);
    grit.slide = -24;
    grit.slideTime = 0.2f;
    Play(out, rate, grit, 0, 0.1, 100, 0.4f);
}

// A hit on an enemy: inharmonic partials ring like struck metal.
void BossHP(std::vector<float>& out, int rate)
{
    const float base = 67.3f;
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float decays[] = {0.09f, 0.06f, 0.04f, 0.025f};
    for (int i = 0; i < 4; ++i) {
        Instrument partial = Blip(Wave::Sine, 0.5f, decays[i], 0, 0.05f);
        Play(out, rate, partial, 0, 0.25, base + 12.0f * std::log2(ratios[i]), 1.0f / static_cast<float>(i + 1));
    }
    Instrument clank = Blip(Wave::Noise, 0.5f, 0.02f, 0, 0.02f);
    clank.highpass = 2000;
    Play(out, rate, clank, 0, 0.02, 127, 0.6f);
}

// The paddle takes a hit: a low, rough buzz that sags.
void PlayerHP(std::vector<float>& out, int rate)
{
    Instrument buzz = Blip(Wave::Saw, 0.5f, 0.3f, 0.6f, 0.06f);
    buzz.vibratoDepth = 0.8f;
    buzz.vibratoRate = 18;
    buzz.vibratoDelay = 0;
    buzz.slide = -3;
    buzz.slideTime = 0.3f;
    buzz.cutoff = 1500;
    Play(out, rate, buzz, 0, 0.3, 40);
    Instrument rough = buzz;
    rough.wave = Wave::Pulse;
    Play(out, rate, rough, 0, 0.3, 40.3f, 0.6f);
}

// A tap on something locked: a dull double knock, low and short, that says "not yet".
void Locked(std::vector<float>& out, int rate)
{
    Instrument knock = Blip(Wave::Triangle, 0.5f, 0.05f, 0, 0.03f);
    knock.pitchEnv = -5;
    knock.pitchEnvTime = 0.02f;
    knock.cutoff = 1800;
    Play(out, rate, knock, 0, 0.05, 55);
    Play(out, rate, knock, 0.075, 0.05, 50, 0.8f);
    Instrument thud = Blip(Wave::Noise, 0.5f, 0.012f, 0, 0.01f);
    thud.cutoff = 900;
    Play(out, rate, thud, 0, 0.012, 127, 0.35f);
}

constexpr EffectSpec kEffects[] = {
    {"btnSound", 0.06, -6, Button},
    {"okSound", 0.25, -4, Ok},
    {"bulletPlayer", 0.18, -7, BulletPlayer},
    {"countDown", 0.4, -3, CountDown},
    {"gameOver", 1.8, -2, GameOver},
    {"gameClear", 1.45, -2, GameClear},
    {"block1", 0.08, -6, Block1},
    {"block2", 0.07, -7, Block2},
    {"ball", 0.09, -5, Ball},
    {"coin", 0.5, -4, Coin},
    {"retry", 0.55, -4, Retry},
    {"item", 0.65, -4, Item},
    {"bossBullet", 0.28, -6, BossBullet},
    {"bossHP", 0.3, -5, BossHP},
    {"playerHP", 0.38, -3, PlayerHP},
    {"locked", 0.16, -6, Locked},
};

} // namespace

std::span<const EffectSpec> SoundEffects()
{
    return kEffects;
}

const EffectSpec* FindEffect(std::string_view id)
{
    for (const EffectSpec& e : kEffects)
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace synth
