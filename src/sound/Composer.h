#pragma once
#include "sound/Synth.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

enum class Mode : std::uint8_t
{
    Major,
    Minor,
    HarmonicMinor,
    Dorian,
    Mixolydian,
    Phrygian
};
enum class Groove : std::uint8_t
{
    Rock,
    FourFloor,
    HalfTime,
    Breakbeat,
    Funk,
    Shuffle,
    Boss,
    Gentle
};
enum class BassStyle : std::uint8_t
{
    Drive,
    Octave,
    Half,
    Walk,
    Gallop,
    Pulse16
};
enum class ArpStyle : std::uint8_t
{
    Arp16,
    Stabs,
    Pad,
    Broken
};

/// A short piece: two eight-bar sections (A and B) arranged by `form`.
///
/// Chords: one token per bar, scale degree of the root ("1".."7"), optionally
/// prefixed with "b"/"#", suffixed with "M"/"m"/"d" (major, minor, diminished
/// instead of the mode's own triad) and "*" (add the seventh); "4,5" splits a bar.
///
/// Melody: one token per eighth note, bars split by "|". A token is a scale
/// degree counted from the tonic (8 is the octave, "_" lowers an octave, a
/// trailing "#"/"b" alters it), "-" holds the previous note, "." rests, and
/// "5~6" plays two sixteenths.
///
/// Form: "I" intro on the first half of A's chords, "A"/"B" a section, "a"/"b"
/// the section with a harmony a third below, "R" a four-bar breakdown, "+" moves
/// everything after it up a whole tone, "O" the closing chord.
struct PieceSpec
{
    std::string_view id;
    float bpm;
    int tonic; ///< MIDI note of degree 1 in the melody's octave
    Mode mode;
    std::string_view form;
    std::string_view chordsA;
    std::string_view melodyA;
    std::string_view chordsB;
    std::string_view melodyB;
    Groove groove;
    BassStyle bass;
    ArpStyle arp;
    Instrument lead;  ///< A sections
    Instrument lead2; ///< B sections and the harmony of A
    Instrument bassVoice;
    Instrument arpVoice;
    float swing = 0; ///< 0 straight, 1/6 light shuffle, 1/3 triplet feel
    float echo = 0.22f;
};

/// Empty when the piece parses; otherwise what is wrong and where.
std::string ValidatePiece(const PieceSpec& piece);

/// Length of the rendered piece, release tail included.
double PieceSeconds(const PieceSpec& piece);

/// How many notes each part of the arrangement plays.
struct PieceParts
{
    int melody = 0; ///< both lead voices
    int bass = 0;
    int chords = 0; ///< arpeggio, stab or pad notes
    int drums = 0;
};
PieceParts CountParts(const PieceSpec& piece);

/// The whole piece, mono, unnormalised.
std::vector<float> RenderPiece(const PieceSpec& piece, int sampleRate);

/// A piece rendered a few notes at a time, so that a frame loop without
/// threads can make it over many frames. The samples are RenderPiece's.
class PieceRendering
{
public:
    PieceRendering(const PieceSpec& piece, int sampleRate);
    /// Renders on until `budget` has passed (at least one step) or the piece is
    /// done; true once it is done.
    bool Advance(std::chrono::steady_clock::duration budget);
    std::vector<float> Take() { return std::move(out_); }

private:
    struct Voice
    {
        const Instrument* instrument;
        std::vector<Note> notes;
    };
    int sampleRate_;
    std::size_t echoDelay_ = 0;
    float echoFeedback_ = 0;
    std::vector<Voice> voices_; ///< the two melody voices, then the echo, then the rest
    std::size_t echoAfter_ = 0; ///< voices rendered before the echo
    std::vector<float> out_;
    std::size_t voice_ = 0, note_ = 0, echoAt_ = 0;
    bool echoed_ = false;
    std::uint32_t seed_ = 0x9e3779b9u;
};

} // namespace synth
