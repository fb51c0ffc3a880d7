#pragma once
#include "sound/Composer.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// The text form of a piece's sections (chord and melody lines), read into
/// bars and tones; the composer arranges what comes out.
namespace synth::score {

inline constexpr int kSectionBars = 8;
inline constexpr int kStepsPerBar = 8;
inline constexpr double kTailSeconds = 2.5; // release and echo of the last chord

inline constexpr std::array<std::array<int, 7>, 6> kScales = {{
    {0, 2, 4, 5, 7, 9, 11}, // major
    {0, 2, 3, 5, 7, 8, 10}, // natural minor
    {0, 2, 3, 5, 7, 8, 11}, // harmonic minor
    {0, 2, 3, 5, 7, 9, 10}, // dorian
    {0, 2, 4, 5, 7, 9, 10}, // mixolydian
    {0, 1, 3, 5, 7, 8, 10}, // phrygian
}};

inline int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

inline int DegreeToSemis(Mode mode, int degree)
{
    int idx = degree - 1;
    int octave = FloorDiv(idx, 7);
    return 12 * octave + kScales[static_cast<int>(mode)][static_cast<std::size_t>(idx - 7 * octave)];
}

struct Chord
{
    std::array<int, 4> tones{}; ///< semitones from the tonic, root first
    int count = 3;
    double beats = 4;
};

struct Bar
{
    std::array<Chord, 2> chords{};
    int count = 1;
};

struct Tone
{
    double beat;
    double beats;
    int semis;
};

struct Section
{
    std::vector<Bar> bars;
    std::vector<Tone> melody;
};

/// Reads one section; returns what is wrong with it, or an empty text.
std::string ParseSection(Mode mode, std::string_view chords, std::string_view melody, Section& section);

} // namespace synth::score
