#include "sound/Pieces.h"

namespace synth {
namespace {

Instrument PulseLead(float duty, float gain, float vibrato)
{
    return {.wave = Wave::Pulse,
            .duty = duty,
            .gain = gain,
            .attack = 0.006f,
            .decay = 0.3f,
            .sustain = 0.65f,
            .release = 0.12f,
            .cutoff = 5200,
            .vibratoDepth = vibrato,
            .vibratoRate = 5.5f,
            .vibratoDelay = 0.18f};
}

Instrument SawLead(float cutoff, float gain, float detune)
{
    return {.wave = Wave::Saw,
            .gain = gain,
            .attack = 0.005f,
            .decay = 0.18f,
            .sustain = 0.6f,
            .release = 0.1f,
            .cutoff = cutoff,
            .cutoffEnv = 2200,
            .resonance = 0.3f,
            .vibratoDepth = 0.15f,
            .vibratoRate = 6.0f,
            .vibratoDelay = 0.2f,
            .detune = detune};
}

Instrument SoftLead(Wave wave, float gain)
{
    return {.wave = wave,
            .gain = gain,
            .attack = 0.03f,
            .decay = 0.6f,
            .sustain = 0.7f,
            .release = 0.35f,
            .cutoff = 2600,
            .vibratoDepth = 0.2f,
            .vibratoRate = 5.0f,
            .vibratoDelay = 0.25f};
}

Instrument TriangleBass(float gain)
{
    return {.wave = Wave::Triangle, .gain = gain, .attack = 0.003f, .decay = 0.35f, .sustain = 0.75f, .release = 0.05f};
}

Instrument FilterBass(Wave wave, float duty, float gain, float cutoff)
{
    return {.wave = wave,
            .duty = duty,
            .gain = gain,
            .attack = 0.002f,
            .decay = 0.12f,
            .sustain = 0.55f,
            .release = 0.05f,
            .cutoff = cutoff,
            .cutoffEnv = 1400,
            .resonance = 0.45f};
}

Instrument Pluck(float duty, float gain)
{
    return {.wave = Wave::Pulse,
            .duty = duty,
            .gain = gain,
            .attack = 0.002f,
            .decay = 0.07f,
            .sustain = 0.15f,
            .release = 0.05f,
            .cutoff = 4200};
}

Instrument Stab(Wave wave, float gain)
{
    return {.wave = wave,
            .duty = 0.5f,
            .gain = gain,
            .attack = 0.003f,
            .decay = 0.09f,
            .sustain = 0.3f,
            .release = 0.06f,
            .cutoff = 2400,
            .cutoffEnv = 1800};
}

Instrument Pad(float gain, float cutoff)
{
    return {.wave = Wave::Saw,
            .gain = gain,
            .attack = 0.3f,
            .decay = 1.2f,
            .sustain = 0.8f,
            .release = 0.7f,
            .cutoff = cutoff,
            .detune = 11};
}

Instrument Keys(float gain)
{
    return {.wave = Wave::Triangle, .gain = gain, .attack = 0.004f, .decay = 0.35f, .sustain = 0.35f, .release = 0.3f};
}

// Bright, rising hooks over the pop progression; the first thing the player hears.
const PieceSpec kTitle{
    .id = "title",
    .bpm = 140,
    .tonic = 72,
    .mode = Mode::Major,
    .form = "IAaBbAO",
    .chordsA = "1 6 4 5 1 6 4,5 1",
    .melodyA = "5 - 8 - 7 8 10 - | 8 - 6 - 5 6 8 - | 6 - 4 - 6 8 9 8 | 7 - 5 6 7 - 9 - | "
               "10 - 8 - 7 8 10 - | 10 - 8 - 6 8 10 - | 11 - 10 - 9 - 7 - | 8 - - - - - . .",
    .chordsB = "4 5 3 6 2 5 1 5",
    .melodyB = "4 . 4 6 . 8 . 6 | 5 . 5 7 . 9 . 7 | 7 - 5 - 3 - 5 7 | 8 - - - 6 - . . | "
               "6 . 4 6 . 9 . 8 | 7 . 5 7 . 11 . 9 | 10 - 8 - 5 - 3 - | 2 - 4 - 5 - 7 -",
    .groove = Groove::Rock,
    .bass = BassStyle::Octave,
    .arp = ArpStyle::Arp16,
    .lead = PulseLead(0.25f, 0.30f, 0.12f),
    .lead2 = PulseLead(0.5f, 0.24f, 0.1f),
    .bassVoice = TriangleBass(0.48f),
    .arpVoice = Pluck(0.125f, 0.165f),
};

// Cheerful and hopping: the first stages.
const PieceSpec kStage1_3{
    .id = "stage1_3",
    .bpm = 150,
    .tonic = 67,
    .mode = Mode::Major,
    .form = "IAaBbR+aO",
    .chordsA = "1 5 6 3 4 1 4,5 1",
    .melodyA = "1 3 5 8 - - 7 - | 9 - 7 - 5 - 7 - | 8 - 6 - 8 10 - 8 | 7 - - - 5 - . . | "
               "6 - 4 - 6 8 - 6 | 5 - 3 - 5 8 - 10 | 9 8 6 - 7 - 5 - | 8 - - - . . 5 7",
    .chordsB = "6 4 1 5 6 4 2 5",
    .melodyB = "10 - 10 8 - 6 8 - | 8 - 6 - 4 - 6 - | 5 - 8 - 10 - 12 - | 11 - - 9 - - 7 - | "
               "10 - 10 8 - 6 8 - | 8 - 6 - 4 6 8 9 | 9 - 11 - 13 - 11 - | 12 - - - 11 - 9 7",
    .groove = Groove::Rock,
    .bass = BassStyle::Drive,
    .arp = ArpStyle::Arp16,
    .lead = PulseLead(0.5f, 0.26f, 0.1f),
    .lead2 = PulseLead(0.25f, 0.27f, 0.12f),
    .bassVoice = TriangleBass(0.5f),
    .arpVoice = Pluck(0.25f, 0.15f),
};

// Bouncy off-beats and the flat seventh.
const PieceSpec kStage4_6{
    .id = "stage4_6",
    .bpm = 128,
    .tonic = 65,
    .mode = Mode::Mixolydian,
    .form = "IAaBbAO",
    .chordsA = "1 7 4 1 1 7 4 5M",
    .melodyA = ". 5 . 5 6 5 3 . | . 4 . 4 5 4 2 . | 1 - 4 - 6 - 8 - | 8 - 7 - 5 - - - | "
               ". 5 . 5 6 5 3 . | . 4 . 4 5 4 2 . | 4 - 6 - 8 - 9 - | 9 - 7# - 5 - . .",
    .chordsB = "6 7 1 1 6 7 4 5M",
    .melodyB = "6 - 8 - 10 - 8 6 | 7 - 9 - 11 - 9 7 | 8 - - 10 12 - 10 - | 8 - - - . . 5 6 | "
               "6 - 8 - 10 - 8 6 | 7 - 9 - 11 - 12 11 | 11 - 10 - 8 - 6 - | 5 - 7# - 9 - 12 -",
    .groove = Groove::Rock,
    .bass = BassStyle::Octave,
    .arp = ArpStyle::Stabs,
    .lead = PulseLead(0.125f, 0.30f, 0.15f),
    .lead2 = SawLead(1800, 0.22f, 0),
    .bassVoice = FilterBass(Wave::Pulse, 0.5f, 0.3f, 700),
    .arpVoice = Stab(Wave::Pulse, 0.105f),
};

// Dorian adventure with a walking bass.
const PieceSpec kStage7_9{
    .id = "stage7_9",
    .bpm = 140,
    .tonic = 62,
    .mode = Mode::Dorian,
    .form = "IAaBbR+aO",
    .chordsA = "1 4 1 4 3 4 5 1",
    .melodyA = "5 - 8 - 7 - 8 10 | 11 - 10 - 8 - 6 - | 5 - 8 - 7 - 8 10 | 12 - 11 - 10 - 8 - | "
               "10 - - 12 - 10 9 - | 8 - - 9 - 8 6 - | 7 - 9 - 12 - 11 - | 8 - - - - - . .",
    .chordsB = "7 7 3 3 4 4 5M 5M",
    .melodyB = "9 - - - 11 - 9 - | 7 - - - 5 - 7 - | 10 - - - 12 - 10 - | 8 - - - 7 - 5 - | "
               "11 - - - 13 - 11 - | 12 - 11 - 10 - 8 - | 9 - - - 7# - 9 - | 12 - - - 11 - 7# -",
    .groove = Groove::Breakbeat,
    .bass = BassStyle::Walk,
    .arp = ArpStyle::Arp16,
    .lead = SawLead(1600, 0.24f, 0),
    .lead2 = PulseLead(0.25f, 0.26f, 0.12f),
    .bassVoice = FilterBass(Wave::Saw, 0.5f, 0.32f, 600),
    .arpVoice = Pluck(0.125f, 0.135f),
};

// A lazy swing with seventh chords.
const PieceSpec kStage11_13{
    .id = "stage11_13",
    .bpm = 116,
    .tonic = 70,
    .mode = Mode::Major,
    .form = "IAaBbAO",
    .chordsA = "1 6 2* 5* 3 6 2*,5* 1",
    .melodyA = "3 - 5 - 8 - 7 8 | 10 - 8 - 6 - . . | 4 - 6 - 8 - 9 - | 11 - 10 - 9 - 7 - | "
               "3 - 5 - 7 - 9 10 | 10 - 8 - 6 5 6 - | 4 6 8 - 9 7 5 7 | 8 - - - . . . .",
    .chordsB = "4 4* 3 6 2* 5* 1 5*",
    .melodyB = "6 - 8 - 6 - 4 - | 10 - - - 9 8 6 - | 7 - 10 - 7 - 5 - | 6 - - - - - 5 6 | "
               "8 - 9 - 11 - 9 - | 12 - 11 - 10 - 9 - | 10 - 8 - 5 - 3 - | 5 - 7 - 9 - 11 -",
    .groove = Groove::Shuffle,
    .bass = BassStyle::Walk,
    .arp = ArpStyle::Broken,
    .lead = PulseLead(0.5f, 0.22f, 0.18f),
    .lead2 = SoftLead(Wave::Triangle, 0.42f),
    .bassVoice = TriangleBass(0.5f),
    .arpVoice = Keys(0.21f),
    .swing = 0.16f,
};

// Minor and driving, the first real push.
const PieceSpec kStage14_16{
    .id = "stage14_16",
    .bpm = 156,
    .tonic = 64,
    .mode = Mode::Minor,
    .form = "IAaBbR+aO",
    .chordsA = "1 6 3 7 1 6 4 5M",
    .melodyA = "8 . 8 10 - 8 7 8 | 10 - - 8 - 6 5 6 | 10 . 10 12 - 10 9 10 | 11 - - 9 - 7 - - | "
               "8 . 8 10 - 8 7 8 | 10 - - 12 - 13 - 12 | 11 - 10 - 8 - 6 - | 7# - - - 5 - 7# -",
    .chordsB = "6 7 3 3 6 7 5M 5M",
    .melodyB = "10 - - - 8 - 10 - | 11 - - - 9 - 11 - | 12 - - - 10 - 12 - | 14 - - - 12 - - - | "
               "13 - 12 - 10 - 8 - | 11 - 9 - 11 - 12 - | 12 - - - 11 - 9 - | 7# - 9 - 12 - 14# -",
    .groove = Groove::Rock,
    .bass = BassStyle::Drive,
    .arp = ArpStyle::Arp16,
    .lead = PulseLead(0.25f, 0.27f, 0.14f),
    .lead2 = SawLead(2000, 0.21f, 8),
    .bassVoice = FilterBass(Wave::Saw, 0.5f, 0.31f, 650),
    .arpVoice = Pluck(0.5f, 0.12f),
};

// Phrygian half time: dark pads, a slow, searching line.
const PieceSpec kStage17_19{
    .id = "stage17_19",
    .bpm = 112,
    .tonic = 66,
    .mode = Mode::Phrygian,
    .form = "IAaBbAO",
    .chordsA = "1 2 1 2 6 7 2 1",
    .melodyA = "8 - - - 10 - 9 8 | 9 - - - 8 - 6 - | 5 - 8 - 10 - 12 - | 13 - 12 - 11 - 9 - | "
               "10 - - - 8 - 6 - | 7 - - - 9 - 11 - | 13 - 11 - 9 - - - | 8 - - - - - - -",
    .chordsB = "4 4 6 6 7 7 2 2",
    .melodyB = "11 - - - 10 - 8 - | 6 - 8 - 11 - 13 - | 13 - - - 12 - 10 - | 8 - 10 - 12 - - - | "
               "11 - - - 9 - 7 - | 9 - 11 - 14 - - - | 13 - 12 - 11 - 9 - | 9 - 8 - 9 - - -",
    .groove = Groove::HalfTime,
    .bass = BassStyle::Octave,
    .arp = ArpStyle::Pad,
    .lead = SoftLead(Wave::Triangle, 0.45f),
    .lead2 = PulseLead(0.25f, 0.2f, 0.2f),
    .bassVoice = FilterBass(Wave::Pulse, 0.25f, 0.31f, 500),
    .arpVoice = Pad(0.085f, 1400),
    .echo = 0.35f,
};

// Four on the floor, fast and bright.
const PieceSpec kStage21_23{
    .id = "stage21_23",
    .bpm = 160,
    .tonic = 69,
    .mode = Mode::Major,
    .form = "IAaBbR+abO",
    .chordsA = "6 4 1 5 6 4 1 5",
    .melodyA = "10 - 10 - 8 10 - 12 | 11 - 10 - 8 - 6 - | 8 - 8 - 5 8 - 10 | 9 - - - 7 - 5 - | "
               "10 - 10 - 8 10 - 12 | 13 - 12 - 11 - 10 - | 10 - 8 - 10 - 12 - | 12 - - - 14 - 12 -",
    .chordsB = "2 5 1 6 2 5 4 5",
    .melodyB = "9 . 9 11 . 13 . 11 | 12 . 12 14 . 12 . 9 | 10 . 10 12 . 15 . 12 | 13 - - - 12 - 10 - | "
               "9 . 9 11 . 13 . 11 | 12 . 12 14 . 12 . 11 | 11 - 10 - 8 - 6 - | 5 - 7 - 9 - 12 -",
    .groove = Groove::FourFloor,
    .bass = BassStyle::Octave,
    .arp = ArpStyle::Arp16,
    .lead = PulseLead(0.5f, 0.24f, 0.12f),
    .lead2 = PulseLead(0.125f, 0.28f, 0.1f),
    .bassVoice = FilterBass(Wave::Saw, 0.5f, 0.30f, 800),
    .arpVoice = Pluck(0.25f, 0.135f),
};

// Funk in G minor: sevenths, ghost notes, a wah-like lead.
const PieceSpec kStage24_26{
    .id = "stage24_26",
    .bpm = 124,
    .tonic = 67,
    .mode = Mode::Minor,
    .form = "IAaBbAO",
    .chordsA = "1* 4* 1* 4* 6* 7 1* 1*",
    .melodyA = ". 8 . 8 7 8 10 . | . 11 . 10 8 . 6 . | . 8 . 8 7 8 10 12 | 13 - 11 . 10 . 8 . | "
               "12 - 10 - 8 - 6 - | 7 - 9 - 11 - 9 - | 10 - 8 . 5 . 7 8 | 8 - - - . . . .",
    .chordsB = "6 7 3 4 6 7 5M 5M",
    .melodyB = "10 - - 8 - 6 - - | 11 - - 9 - 7 - - | 12 - - 10 - 7 - - | 11 - 10 - 8 - 6 - | "
               "10 - - 12 - 13 - 12 | 11 - - 9 - 11 - 14 | 12 - - - 9 - 7# - | 9 - 7# - 5 - . .",
    .groove = Groove::Funk,
    .bass = BassStyle::Octave,
    .arp = ArpStyle::Stabs,
    .lead = {.wave = Wave::Saw,
             .gain = 0.24f,
             .attack = 0.004f,
             .decay = 0.12f,
             .sustain = 0.5f,
             .release = 0.08f,
             .cutoff = 900,
             .cutoffEnv = 3200,
             .resonance = 0.6f,
             .vibratoDepth = 0.1f},
    .lead2 = PulseLead(0.25f, 0.24f, 0.15f),
    .bassVoice = FilterBass(Wave::Pulse, 0.5f, 0.28f, 550),
    .arpVoice = Stab(Wave::Saw, 0.09f),
    .swing = 0.1f,
};

// Heroic minor with a galloping bass.
const PieceSpec kStage27_29{
    .id = "stage27_29",
    .bpm = 148,
    .tonic = 59,
    .mode = Mode::Minor,
    .form = "IAaBbR+aO",
    .chordsA = "1 7 6 7 1 7 6 5M",
    .melodyA = "8 - - 10 12 - 10 - | 14 - - 12 11 - 9 - | 13 - - 12 10 - 8 - | 9 - - - 7 - . . | "
               "8 - - 10 12 - 15 - | 14 - - 12 14 - 16 - | 15 - - 13 12 - 10 - | 12 - - - 14# - 12 -",
    .chordsB = "6 3 7 4 6 3 5M 5M",
    .melodyB = "13 - 12 13 15 - 13 - | 12 - 10 12 14 - 12 - | 11 - 9 11 14 - 11 - | 13 - 11 - 8 - - - | "
               "13 - 12 13 15 - 13 - | 14 - 12 14 17 - 14 - | 16 - - - 14# - 12 - | 9 - 12 - 14# - 16 -",
    .groove = Groove::Rock,
    .bass = BassStyle::Gallop,
    .arp = ArpStyle::Pad,
    .lead = PulseLead(0.25f, 0.28f, 0.15f),
    .lead2 = SawLead(2200, 0.2f, 10),
    .bassVoice = FilterBass(Wave::Saw, 0.5f, 0.32f, 700),
    .arpVoice = Pad(0.08f, 1600),
};

// Bosses of stages 10 and 20: harmonic minor, sixteenth-note bass, a Neapolitan turn.
const PieceSpec kBoss1_2{
    .id = "boss1_2",
    .bpm = 168,
    .tonic = 69,
    .mode = Mode::HarmonicMinor,
    .form = "IAaBbR+abO",
    .chordsA = "1 1 6 5 1 1 4 5",
    .melodyA = "8 7 8 10 8 7 8 5 | 8 7 8 10 12 10 8 7 | 6 - 8 - 10 - 13 - | 12 - 9 - 7 - 5 - | "
               "8 7 8 10 8 7 8 5 | 8 7 8 10 12 13 12 10 | 11 - 10 - 8 - 6 - | 7 - 5 7 9 - 12 -",
    .chordsB = "6 6 4 4 b2M b2M 5 5",
    .melodyB = "13 - - - 12 - 13 - | 10 - - - 12 - 13 - | 11 - - - 10 - 11 - | 13 - 11 - 10 - 8 - | "
               "9b - - - 11 - 13 - | 13 - 11 - 9b - 6 - | 7 - - - 9 - 12 - | 14 - 12 - 9 - 7 -",
    .groove = Groove::Boss,
    .bass = BassStyle::Pulse16,
    .arp = ArpStyle::Stabs,
    .lead = SawLead(2600, 0.22f, 9),
    .lead2 = PulseLead(0.25f, 0.24f, 0.2f),
    .bassVoice = FilterBass(Wave::Saw, 0.5f, 0.31f, 600),
    .arpVoice = Stab(Wave::Pulse, 0.09f),
    .echo = 0.18f,
};

// The last bosses: faster, a diminished turn, galloping bass under sixteenth arpeggios.
const PieceSpec kBoss3{
    .id = "boss3",
    .bpm = 176,
    .tonic = 62,
    .mode = Mode::HarmonicMinor,
    .form = "IAaBbR+abO",
    .chordsA = "1 6 b2M 5 1 6 4 5",
    .melodyA = "12 - 13 12 10 - 8 - | 13 - 12 13 15 - 13 - | 13 - 11 - 9b - 8 - | 7 - 9 - 12 - 14 - | "
               "15 - 14 15 12 - 10 - | 13 - 12 13 10 - 6 - | 11 - 13 - 15 - 13 - | 14 - - - 12 - 9 -",
    .chordsB = "4 7 1 6 4 7 5 5",
    .melodyB = "11 11 . 11 13 . 11 10 | 9 9 . 9 11 . 9 7 | 8 8 . 10 12 . 10 8 | 13 - - - 12 - 10 - | "
               "11 11 . 11 13 . 15 13 | 14 - 11 - 9 - 7 - | 12 - - - 14 - 12 - | 9 - 12 - 14 - 16 -",
    .groove = Groove::Boss,
    .bass = BassStyle::Gallop,
    .arp = ArpStyle::Arp16,
    .lead = SawLead(3000, 0.21f, 12),
    .lead2 = PulseLead(0.125f, 0.26f, 0.2f),
    .bassVoice = FilterBass(Wave::Pulse, 0.25f, 0.27f, 650),
    .arpVoice = Pluck(0.25f, 0.12f),
    .echo = 0.15f,
};

// After the last stage: slow, warm, major sevenths.
const PieceSpec kEnding{
    .id = "ending",
    .bpm = 92,
    .tonic = 63,
    .mode = Mode::Major,
    .form = "IAaBAO",
    .chordsA = "1* 6 4* 5 3 6 2*,5 1*",
    .melodyA = "3 - 5 - 10 - - - | 9 - 8 - 6 - - - | 8 - 6 - 8 - 11 - | 10 - 9 - - - - - | "
               "7 - 10 - 12 - - - | 13 - 12 - 10 - - - | 11 - 10 - 9 - 7 - | 8 - - - - - . .",
    .chordsB = "4* 5 3 6 2* 5 4*,5 1",
    .melodyB = "8 - 10 - 12 - 11 - | 12 - - - 9 - - - | 10 - 12 - 14 - 12 - | 13 - - - - - . . | "
               "13 - 12 - 11 - 9 - | 12 - 11 - 10 - 9 - | 8 - 6 - 9 - 7 - | 8 - - - 5 - 7 -",
    .groove = Groove::Gentle,
    .bass = BassStyle::Half,
    .arp = ArpStyle::Broken,
    .lead = SoftLead(Wave::Pulse, 0.26f),
    .lead2 = SoftLead(Wave::Triangle, 0.4f),
    .bassVoice = TriangleBass(0.48f),
    .arpVoice = Keys(0.195f),
    .swing = 0.08f,
    .echo = 0.3f,
};

const PieceSpec kPieces[] = {kTitle,      kStage1_3,   kStage4_6,   kStage7_9, kStage11_13, kStage14_16, kStage17_19,
                             kStage21_23, kStage24_26, kStage27_29, kBoss1_2,  kBoss3,      kEnding};

} // namespace

std::span<const PieceSpec> MusicPieces()
{
    return kPieces;
}

const PieceSpec* FindPiece(std::string_view id)
{
    for (const PieceSpec& p : kPieces)
        if (p.id == id)
            return &p;
    return nullptr;
}

} // namespace synth
