/*
 * Turns the text notation of one section into timed chords and notes, in beats counted from the
 * section's start. ParseSection runs the chord line first and the melody line only if that
 * succeeded, so the caller sees the first error, and an empty string means success. Both lines are
 * cut at spaces, then each token is matched strictly: leftover characters make it an error.
 * Pitches come out as semitones through DegreeToSemis, with accidentals and octave marks added
 * afterwards.
 */
#include "sound/ScoreText.h"

#include <cstdlib>

namespace synth::score {
namespace {

// The views point into `s`, so its text must outlive the result. Only spaces separate; a tab or
// newline would end up inside a token.
std::vector<std::string_view> Tokens(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool ParseChord(Mode mode, std::string_view t, Chord& chord)
{
    int shift = 0;
    if (!t.empty() && (t[0] == 'b' || t[0] == '#')) {
        shift = t[0] == 'b' ? -1 : 1;
        t.remove_prefix(1);
    }
    if (t.empty() || t[0] < '1' || t[0] > '7')
        return false;
    int root = t[0] - '0';
    t.remove_prefix(1);
    char quality = 0;
    if (!t.empty() && (t[0] == 'M' || t[0] == 'm' || t[0] == 'd')) {
        quality = t[0];
        t.remove_prefix(1);
    }
    bool seventh = !t.empty() && t[0] == '*';
    if (seventh)
        t.remove_prefix(1);
    if (!t.empty())
        return false;
    chord.count = seventh ? 4 : 3;
    // Without a quality letter the chord stacks every other degree of the mode, so "5*" takes
    // degrees 5, 7, 9 and 11. The shift moves all tones alike.
    if (quality == 0) {
        for (int k = 0; k < chord.count; ++k)
            chord.tones[static_cast<std::size_t>(k)] = DegreeToSemis(mode, root + 2 * k) + shift;
        return true;
    }
    // The fourth entry is used only with "*": "M*" adds a minor seventh (10), "d*" a diminished
    // one (9).
    static constexpr int kMajor[] = {0, 4, 7, 10}, kMinor[] = {0, 3, 7, 10}, kDim[] = {0, 3, 6, 9};
    const int* iv = quality == 'M' ? kMajor : quality == 'm' ? kMinor : kDim;
    int base = DegreeToSemis(mode, root) + shift;
    for (int k = 0; k < chord.count; ++k)
        chord.tones[static_cast<std::size_t>(k)] = base + iv[k];
    return true;
}

std::string ParseChords(Mode mode, std::string_view text, std::vector<Bar>& bars)
{
    for (std::string_view token : Tokens(text)) {
        Bar bar;
        bar.count = 0;
        std::size_t comma = token.find(',');
        std::string_view parts[2] = {token.substr(0, comma),
                                     comma == std::string_view::npos ? std::string_view{} : token.substr(comma + 1)};
        for (std::string_view part : parts) {
            // A token without a comma leaves the second part empty, which is skipped. An empty
            // first part still reaches ParseChord and is refused, so ",5" is an error.
            if (part.empty() && bar.count > 0)
                continue;
            if (bar.count == 2 || !ParseChord(mode, part, bar.chords[static_cast<std::size_t>(bar.count)]))
                return "bad chord '" + std::string(token) + "'";
            ++bar.count;
        }
        // The chords share the bar evenly: 4 beats for one, 2 each for "4,5".
        for (int k = 0; k < bar.count; ++k)
            bar.chords[static_cast<std::size_t>(k)].beats = 4.0 / bar.count;
        bars.push_back(bar);
    }
    if (bars.size() != kSectionBars)
        return "chords span " + std::to_string(bars.size()) + " bars, not 8";
    return {};
}

// Octave marks come first and may repeat, then the degree, then one accidental: "_5#" is degree 5
// less 12 semitones plus 1. `semis` may be written even when the result is false.
bool ParseNote(Mode mode, std::string_view t, int& semis)
{
    int octave = 0;
    while (!t.empty() && (t[0] == '_' || t[0] == '^')) {
        octave += t[0] == '_' ? -1 : 1;
        t.remove_prefix(1);
    }
    int degree = 0;
    std::size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9')
        degree = degree * 10 + (t[digits++] - '0');
    if (digits == 0 || degree < 1)
        return false;
    t.remove_prefix(digits);
    int accidental = 0;
    if (!t.empty() && (t[0] == '#' || t[0] == 'b')) {
        accidental = t[0] == '#' ? 1 : -1;
        t.remove_prefix(1);
    }
    semis = DegreeToSemis(mode, degree) + 12 * octave + accidental;
    return t.empty();
}

std::string ParseMelody(Mode mode, std::string_view text, std::vector<Tone>& melody)
{
    int step = 0;
    int barsClosed = 0;
    bool sounding = false;
    for (std::string_view token : Tokens(text)) {
        if (token == "|") {
            ++barsClosed;
            // The count is cumulative, and "|" takes no step and leaves `sounding` alone, so a
            // hold may cross a bar line.
            if (step != barsClosed * kStepsPerBar)
                return "bar " + std::to_string(barsClosed) + " has " +
                       std::to_string(step - (barsClosed - 1) * kStepsPerBar) + " steps";
            continue;
        }
        double beat = step * 0.5;
        ++step;
        if (token == ".") {
            sounding = false;
        } else if (token == "-") {
            // `sounding` also guarantees that `melody` has a last note to lengthen. After "5~6" a
            // hold extends only the second note, from 0.25 to 0.75 beats.
            if (!sounding)
                return "hold after a rest at step " + std::to_string(step);
            melody.back().beats += 0.5;
        } else {
            std::size_t tilde = token.find('~');
            int a = 0, b = 0;
            if (tilde == std::string_view::npos) {
                if (!ParseNote(mode, token, a))
                    return "bad note '" + std::string(token) + "'";
                melody.push_back({beat, 0.5, a});
            } else {
                if (!ParseNote(mode, token.substr(0, tilde), a) || !ParseNote(mode, token.substr(tilde + 1), b))
                    return "bad note '" + std::string(token) + "'";
                melody.push_back({beat, 0.25, a});
                melody.push_back({beat + 0.25, 0.25, b});
            }
            sounding = true;
        }
    }
    if (step != kSectionBars * kStepsPerBar)
        return "melody spans " + std::to_string(step) + " eighths, not 64";
    return {};
}

} // namespace

// Bars and notes are appended, not replaced, so `section` should arrive empty; leftover bars would
// fail the bar count. After an error it may be partly filled.
std::string ParseSection(Mode mode, std::string_view chords, std::string_view melody, Section& section)
{
    std::string err = ParseChords(mode, chords, section.bars);
    if (err.empty())
        err = ParseMelody(mode, melody, section.melody);
    return err;
}

} // namespace synth::score
