/*
 * Turns a written piece into samples. ParseSection reads the chord and melody texts into two
 * sections, Arranger walks the form string and lays notes on one track per voice, and
 * PieceRendering takes those tracks over and mixes them note by note into a single buffer.
 * ValidatePiece guards the way in, so the later parses can ignore their results. The bar counts
 * from SectionBars both place the notes and size the buffer, so the two stay in step.
 */
#include "sound/Composer.h"

#include "sound/ScoreText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace synth {
namespace {

using namespace score;

// Zero marks a letter as unknown, which ValidatePiece refuses. A count here must match what the
// Arranger writes for the letter: Intro and Breakdown fill exactly four bars, and a larger number
// would leave a gap after them.
int SectionBars(char c)
{
    switch (c) {
    case 'I':
    case 'R':
        return 4;
    case 'A':
    case 'a':
    case 'B':
    case 'b':
        return kSectionBars;
    case 'O':
        return 2;
    default:
        return 0;
    }
}

// One bar as 16 sixteenth steps per drum: 'x' is a full hit, 'o' one at 0.55, anything else
// silence. Drums reads all 16 places without checking, so each string must be that long.
struct GroovePattern
{
    std::string_view kick, snare, hat, open;
};

// Picked by the numeric value of the piece's groove, so the rows must stay in the order of that
// enum.
constexpr GroovePattern kGrooves[] = {
    {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"}, // rock
    {"x...x...x...x...", "....x.......x...", "x...x...x...x...", "..x...x...x...x."}, // four on the floor
    {"x.....x...x.....", "........x.......", "x.x.x.x.x.x.x.x.", "................"}, // half time
    {"x.........x..x..", "....x..o.o..x...", "x.x.x.x.x.x.x.x.", "................"}, // breakbeat
    {"x..x..x...x.....", "....x..o.o..x..o", "xoxoxoxoxoxoxoxo", "................"}, // funk
    {"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"}, // shuffle
    {"x.x...x.x.x...x.", "....x.......x...", "xoxoxoxoxoxoxoxo", "..............x."}, // boss
    {"x.......x.......", "............o...", "x...x...x...x...", "................"}, // gentle
};

// With no sustain level, a hit dies away through its decay however long the note is held, so
// `decay` sets how long the drum sounds.
Instrument Drum(Wave wave, float gain, float decay, float highpass, float cutoff = 0)
{
    Instrument d;
    d.wave = wave;
    d.gain = gain;
    d.attack = 0.001f;
    d.decay = decay;
    d.sustain = 0;
    d.release = 0.03f;
    d.highpass = highpass;
    d.cutoff = cutoff;
    return d;
}

// Tracks, and later the rendering's voices, keep pointers to the drum instruments after the
// Arranger is gone. Being function statics, they last long enough.
const Instrument& Kick()
{
    static const Instrument k = [] {
        Instrument d = Drum(Wave::Sine, 0.75f, 0.11f, 0);
        d.pitchEnv = 30;
        d.pitchEnvTime = 0.02f;
        return d;
    }();
    return k;
}

const Instrument& SnareNoise()
{
    static const Instrument s = Drum(Wave::Noise, 0.30f, 0.07f, 1200, 7000);
    return s;
}

// The pitched half of the snare: Drums strikes it together with the noise, at the same step and
// velocity.
const Instrument& SnareBody()
{
    static const Instrument s = [] {
        Instrument d = Drum(Wave::Triangle, 0.35f, 0.05f, 0);
        d.pitchEnv = 7;
        d.pitchEnvTime = 0.02f;
        return d;
    }();
    return s;
}

const Instrument& Hat()
{
    static const Instrument h = Drum(Wave::Noise, 0.10f, 0.018f, 6500);
    return h;
}

const Instrument& OpenHat()
{
    static const Instrument h = Drum(Wave::Noise, 0.08f, 0.10f, 6000);
    return h;
}

const Instrument& Crash()
{
    static const Instrument c = [] {
        Instrument d = Drum(Wave::Noise, 0.13f, 0.45f, 3500);
        d.release = 0.4f;
        return d;
    }();
    return c;
}

// Moves a note by whole octaves into the 12 semitones starting at `low`: Fold(60, 29) goes 60, 48,
// 36 and stops, as 36 lies within 29-40.
int Fold(int midi, int low)
{
    while (midi < low)
        midi += 12;
    while (midi >= low + 12)
        midi -= 12;
    return midi;
}

struct Track
{
    const Instrument* instrument;
    std::vector<Note> notes;
};

/// Turns the parsed sections into notes, track by track.
class Arranger
{
    // Held by reference, so the piece and both sections must outlive the Arranger.
    const PieceSpec& p_;
    const Section& a_;
    const Section& b_;
    double beatSeconds_;
    // Semitones added to every pitched part; each '+' in the form raises it for all that follows.
    int shift_ = 0;

public:
    Arranger(const PieceSpec& piece, const Section& a, const Section& b)
        : p_(piece), a_(a), b_(b), beatSeconds_(60.0 / piece.bpm)
    {
    }

    // Walks the form with `bar` as the cursor. It appends to the tracks and leaves shift_ raised,
    // so it may run only once per Arranger.
    void Build()
    {
        int bar = 0;
        for (char c : p_.form) {
            switch (c) {
            case 'I':
                Intro(bar);
                break;
            case 'A':
            case 'a':
                Part(bar, a_, c == 'a', lead_, lead2_);
                break;
            case 'B':
            case 'b':
                // Section B swaps the voices: lead2_ carries the tune and lead_ the harmony of a
                // lower-case letter.
                Part(bar, b_, c == 'b', lead2_, lead_);
                break;
            case 'R':
                Breakdown(bar);
                break;
            case 'O':
                Outro(bar);
                break;
            case '+':
                // A whole tone up. The sign has no bars of its own, so in "A+A" the second A
                // follows directly, two semitones higher.
                shift_ += 2;
                break;
            }
            bar += SectionBars(c);
        }
    }

    // Public so that the counting and the rendering can read or take the notes. They point into
    // p_, which is declared earlier and therefore set first.
    Track lead_{&p_.lead, {}}, lead2_{&p_.lead2, {}}, bass_{&p_.bassVoice, {}}, arp_{&p_.arpVoice, {}};
    Track kick_{&Kick(), {}}, snare_{&SnareNoise(), {}}, body_{&SnareBody(), {}};
    Track hat_{&Hat(), {}}, open_{&OpenHat(), {}}, crash_{&Crash(), {}};

private:
    double Seconds(double beat) const
    {
        // Swing moves the off-beat eighth later, keeping every beat in place.
        double whole = std::floor(beat);
        // Each half of the beat is stretched or squeezed evenly. With swing 0.1, 0.25 moves to
        // 0.3, 0.5 to 0.6 and 0.75 to 0.8, while 0 and 1 stay put. The swing must stay below 0.5,
        // or the second half would shrink to nothing.
        double f = beat - whole;
        double s = p_.swing;
        f = f < 0.5 ? f * (0.5 + s) / 0.5 : 0.5 + s + (f - 0.5) * (0.5 - s) / 0.5;
        return (whole + f) * beatSeconds_;
    }

    void Add(Track& track, double beat, double beats, float midi, float velocity)
    {
        // The length is the gap between the two swung ends, not the swung length: half a beat from
        // beat 0 with swing 0.1 lasts 0.6 of a beat, and the half after it 0.4.
        double start = Seconds(beat);
        track.notes.push_back({start, Seconds(beat + beats) - start, midi, velocity});
    }

    // Borrows section A's first four chord bars without its melody. The first two have hats alone,
    // the full kit comes in on the third, and the fourth ends in a fill.
    void Intro(int bar)
    {
        for (int i = 0; i < 4; ++i) {
            Harmony(bar + i, a_.bars[static_cast<std::size_t>(i)], p_.bass);
            Drums(bar + i, i < 2 ? DrumPart::HatsOnly : DrumPart::Full, i == 3);
        }
    }

    // `voice` takes the melody, and `second` doubles it a third lower when `harmony` is set. The
    // backing is laid bar by bar, with a fill in the last bar leading to the next section.
    void Part(int bar, const Section& s, bool harmony, Track& voice, Track& second)
    {
        for (int i = 0; i < kSectionBars; ++i) {
            Harmony(bar + i, s.bars[static_cast<std::size_t>(i)], p_.bass);
            Drums(bar + i, DrumPart::Full, i == kSectionBars - 1);
        }
        Add(crash_, bar * 4.0, 0.5, 127, 1.0f);
        for (const Tone& t : s.melody) {
            double beat = bar * 4.0 + t.beat;
            // A little air between notes keeps repeated pitches articulate.
            double beats = std::max(0.2, t.beats - 0.06);
            // Notes on a whole beat get full weight and the rest 0.85; the harmony then plays at
            // 0.55 of either.
            float accent = std::fmod(t.beat, 1.0) == 0 ? 1.0f : 0.85f;
            Add(voice, beat, beats, static_cast<float>(p_.tonic + t.semis + shift_), accent);
            if (harmony)
                Add(second, beat, beats, static_cast<float>(p_.tonic + ThirdBelow(t.semis) + shift_), 0.55f * accent);
        }
    }

    // Section B's first four bars without a melody. The bass style is fixed here, whatever the
    // piece asks for, and the fill in the last bar still sounds over the sparse drums.
    void Breakdown(int bar)
    {
        for (int i = 0; i < 4; ++i) {
            Harmony(bar + i, b_.bars[static_cast<std::size_t>(i)], BassStyle::Half);
            Drums(bar + i, DrumPart::Sparse, i == 3);
        }
        Add(crash_, bar * 4.0, 0.5, 127, 0.7f);
    }

    void Outro(int bar)
    {
        // The section is two bars, or eight beats, and the chord holds for six, so the last two
        // are left for it to fade.
        double beat = bar * 4.0;
        Chord tonic;
        // Degrees 1, 3 and 5 of the mode, the triad on its first note.
        for (int k = 0; k < 3; ++k)
            tonic.tones[static_cast<std::size_t>(k)] = DegreeToSemis(p_.mode, 1 + 2 * k);
        Add(bass_, beat, 6, static_cast<float>(Fold(p_.tonic + shift_, BassLow())), 1.0f);
        for (int k = 0; k < 3; ++k)
            Add(arp_, beat, 6,
                static_cast<float>(Fold(p_.tonic + tonic.tones[static_cast<std::size_t>(k)] + shift_, ArpLow())), 0.9f);
        Add(lead_, beat, 6, static_cast<float>(p_.tonic + 12 + shift_), 0.9f);
        Add(lead2_, beat, 6, static_cast<float>(p_.tonic + 7 + shift_), 0.5f);
        Add(kick_, beat, 0.25, 33, 1.0f);
        Add(crash_, beat, 0.5, 127, 1.0f);
    }

    int ThirdBelow(int semis) const
    {
        // Diatonic third below: find the degree of the note, step two down.
        const auto& scale = kScales[static_cast<int>(p_.mode)];
        // Floor division keeps `within` at 0-11 below the tonic too: -1 gives octave -1 and 11,
        // where plain division would leave -1, which fits no scale step.
        int octave = FloorDiv(semis, 12);
        int within = semis - 12 * octave;
        int idx = 0;
        for (int k = 0; k < 7; ++k)
            if (scale[static_cast<std::size_t>(k)] <= within)
                idx = k;
        // What a note lies above its scale step is carried over to the third. In major, 7 is the
        // fifth degree and gives the third, 4; 6 sits one above the fourth degree and gives the
        // second plus one, 3.
        int chromatic = within - scale[static_cast<std::size_t>(idx)];
        return DegreeToSemis(p_.mode, 7 * octave + idx + 1 - 2) + chromatic;
    }

    // The floors of the bass and chord octaves follow the tonic, so the voices keep their spacing
    // in any key: tonic 60 puts the bass in 29-40 and the chords in 50-61.
    int BassLow() const { return p_.tonic - 31; }
    int ArpLow() const { return p_.tonic - 10; }

    void Harmony(int bar, const Bar& b, BassStyle bassStyle)
    {
        double beat = bar * 4.0;
        // Each chord starts where the one before it ended, so the beats of a bar's chords must add
        // up to four to fill it.
        for (int k = 0; k < b.count; ++k) {
            const Chord& c = b.chords[static_cast<std::size_t>(k)];
            Bass(beat, c, bassStyle);
            Arp(beat, c);
            beat += c.beats;
        }
    }

    void Bass(double beat, const Chord& c, BassStyle style)
    {
        const int root = Fold(p_.tonic + c.tones[0] + shift_, BassLow());
        // Taken as an interval above the folded root, wrapped into one octave, so the third and
        // fifth stay above the bass note even if the chord lists them lower: a difference of -9
        // becomes 3.
        const int third = root + (c.tones[1] - c.tones[0] + 12) % 12;
        const int fifth = root + (c.tones[2] - c.tones[0] + 12) % 12;
        const float r = static_cast<float>(root);
        const double end = beat + c.beats;
        switch (style) {
        case BassStyle::Drive:
            for (double b = beat; b < end; b += 0.5) {
                // Only a chord of at least four beats gets the octave leap: there the eighth at
                // beat 3.5 jumps, while a two-beat chord stays on its root.
                bool lastEighth = b + 0.5 >= end && c.beats >= 4;
                Add(bass_, b, 0.42, lastEighth ? r + 12 : r, std::fmod(b, 1.0) == 0 ? 1.0f : 0.8f);
            }
            break;
        case BassStyle::Octave: {
            int i = 0;
            for (double b = beat; b < end; b += 0.5, ++i)
                Add(bass_, b, 0.4, i % 2 ? r + 12 : r, i % 2 ? 0.8f : 1.0f);
            break;
        }
        case BassStyle::Half:
            // The first two notes fit a two-beat chord, ending at beat 1.9. The fifth at beat 2
            // needs a longer one, or it would run into the next chord.
            Add(bass_, beat, 1.4, r, 1.0f);
            Add(bass_, beat + 1.5, 0.4, r, 0.7f);
            if (c.beats >= 4)
                Add(bass_, beat + 2, 1.8, static_cast<float>(fifth), 0.9f);
            break;
        case BassStyle::Walk: {
            // One step a beat: a four-beat chord climbs all four notes, a two-beat chord reaches
            // only root and third.
            const int line[] = {root, third, fifth, root + 12};
            int i = 0;
            for (double b = beat; b < end; b += 1.0, ++i)
                Add(bass_, b, 0.85, static_cast<float>(line[i % 4]), i == 0 ? 1.0f : 0.85f);
            break;
        }
        case BassStyle::Gallop:
            for (double b = beat; b < end; b += 1.0) {
                // On the last beat of a chord of four beats or more, all three notes of the figure
                // move to the fifth.
                bool last = b + 1.0 >= end;
                float n = last && c.beats >= 4 ? static_cast<float>(fifth) : r;
                Add(bass_, b, 0.4, n, 1.0f);
                Add(bass_, b + 0.5, 0.2, n, 0.75f);
                Add(bass_, b + 0.75, 0.2, n, 0.75f);
            }
            break;
        case BassStyle::Pulse16: {
            int i = 0;
            for (double b = beat; b < end; b += 0.25, ++i) {
                // The chromatic neighbour at the end of a bar pulls to the next root.
                bool neighbour = c.beats >= 4 && b + 0.5 >= end;
                // In a four-beat chord the neighbour takes the last two sixteenths, at 3.5 and
                // 3.75. Accents fall on every fourth step, which is the beat.
                Add(bass_, b, 0.2, neighbour ? r + 1 : r, i % 4 == 0 ? 1.0f : 0.7f);
            }
            break;
        }
        }
    }

    void Arp(double beat, const Chord& c)
    {
        std::array<int, 4> t{};
        for (int k = 0; k < c.count; ++k)
            t[static_cast<std::size_t>(k)] = Fold(p_.tonic + c.tones[static_cast<std::size_t>(k)] + shift_, ArpLow());
        // Folding can change the order of the tones, so they are sorted again. With tonic 60, the
        // tones 0, 4 and 7 fold to 60, 52 and 55 and end as 52, 55, 60, which the figures below
        // rely on as low to high.
        for (int i = 1; i < c.count; ++i)
            for (int j = i; j > 0 && t[static_cast<std::size_t>(j - 1)] > t[static_cast<std::size_t>(j)]; --j)
                std::swap(t[static_cast<std::size_t>(j - 1)], t[static_cast<std::size_t>(j)]);
        // A triad has no fourth tone, so its lowest is repeated an octave up to complete the
        // four-step figure.
        const int top = c.count == 4 ? t[3] : t[0] + 12;
        const double end = beat + c.beats;
        switch (p_.arp) {
        case ArpStyle::Arp16: {
            const int cycle[] = {t[0], t[1], t[2], top};
            int i = 0;
            for (double b = beat; b < end; b += 0.25, ++i)
                Add(arp_, b, 0.2, static_cast<float>(cycle[i % 4]), i % 4 == 0 ? 1.0f : 0.75f);
            break;
        }
        case ArpStyle::Stabs:
            // Starting half a beat in and stepping by whole beats puts the full chord on the
            // off-beats only.
            for (double b = beat + 0.5; b < end; b += 1.0)
                for (int k = 0; k < c.count; ++k)
                    Add(arp_, b, 0.22, static_cast<float>(t[static_cast<std::size_t>(k)]), 0.8f);
            break;
        case ArpStyle::Pad:
            for (int k = 0; k < c.count; ++k)
                Add(arp_, beat, c.beats - 0.05, static_cast<float>(t[static_cast<std::size_t>(k)]), 0.8f);
            break;
        case ArpStyle::Broken: {
            // Lowest, third, second, third: an eighth-note figure that uses only the three lowest
            // tones, even of a four-note chord.
            const int cycle[] = {t[0], t[2], t[1], t[2]};
            int i = 0;
            for (double b = beat; b < end; b += 0.5, ++i)
                Add(arp_, b, 0.45, static_cast<float>(cycle[i % 4]), i % 4 == 0 ? 1.0f : 0.8f);
            break;
        }
        }
    }

    enum class DrumPart
    {
        HatsOnly,
        Sparse,
        Full
    };

    // Lays one bar, step by step. HatsOnly plays nothing but the hats; Sparse keeps hats on the
    // beats and a kick on the first step; Full plays the whole pattern. A fill has no effect in
    // HatsOnly, which leaves each step before the snare is reached.
    void Drums(int bar, DrumPart part, bool fill)
    {
        const GroovePattern& g = kGrooves[static_cast<int>(p_.groove)];
        const double beat0 = bar * 4.0;
        for (int s = 0; s < 16; ++s) {
            const double b = beat0 + s * 0.25;
            const auto v = [](char ch) { return ch == 'x' ? 1.0f : ch == 'o' ? 0.55f : 0.0f; };
            if (float h = v(g.hat[static_cast<std::size_t>(s)]); h > 0 && (part != DrumPart::Sparse || s % 4 == 0))
                Add(hat_, b, 0.05, 127, h);
            if (part == DrumPart::HatsOnly)
                continue;
            if (float o = v(g.open[static_cast<std::size_t>(s)]); o > 0 && part == DrumPart::Full)
                Add(open_, b, 0.1, 127, o);
            if (float k = v(g.kick[static_cast<std::size_t>(s)]); k > 0 && (part == DrumPart::Full || s == 0))
                Add(kick_, b, 0.12, 33, k);
            float sn = part == DrumPart::Full ? v(g.snare[static_cast<std::size_t>(s)]) : 0.0f;
            // The last four steps swap the pattern's snare for a roll rising from 0.5 over about
            // 0.67 and 0.83 to 1.0.
            if (fill && s >= 12)
                sn = 0.5f + 0.5f * static_cast<float>(s - 12) / 3.0f;
            if (sn > 0) {
                Add(snare_, b, 0.08, 127, sn);
                Add(body_, b, 0.06, 55, sn);
            }
        }
    }
};

} // namespace

// Returns an empty string for a good piece, else the first problem found, with section A checked
// before B and the form last.
std::string ValidatePiece(const PieceSpec& piece)
{
    Section a, b;
    if (std::string err = ParseSection(piece.mode, piece.chordsA, piece.melodyA, a); !err.empty())
        return "A: " + err;
    if (std::string err = ParseSection(piece.mode, piece.chordsB, piece.melodyB, b); !err.empty())
        return "B: " + err;
    for (char c : piece.form)
        if (c != '+' && SectionBars(c) == 0)
            return std::string("unknown section '") + c + "'";
    return {};
}

double PieceSeconds(const PieceSpec& piece)
{
    int bars = 0;
    for (char c : piece.form)
        bars += SectionBars(c);
    // Four beats a bar, plus a tail for the last notes to ring in. The form "IRO" at 120 bpm has
    // 10 bars, so 40 beats or 20 seconds before the tail.
    return bars * 4 * 60.0 / piece.bpm + kTailSeconds;
}

PieceParts CountParts(const PieceSpec& piece)
{
    Section a, b;
    if (!ValidatePiece(piece).empty())
        return {};
    ParseSection(piece.mode, piece.chordsA, piece.melodyA, a);
    ParseSection(piece.mode, piece.chordsB, piece.melodyB, b);
    Arranger arr(piece, a, b);
    arr.Build();
    // The snare's body is left out of the drum count below, since each of its notes doubles one of
    // snare_.
    const auto n = [](const Track& t) { return static_cast<int>(t.notes.size()); };
    return {n(arr.lead_) + n(arr.lead2_), n(arr.bass_), n(arr.arp_),
            n(arr.kick_) + n(arr.snare_) + n(arr.hat_) + n(arr.open_) + n(arr.crash_)};
}

std::vector<float> RenderPiece(const PieceSpec& piece, int sampleRate)
{
    // Uses the stepwise rendering with a budget that never runs out, so both ways give the same
    // samples.
    PieceRendering rendering(piece, sampleRate);
    while (!rendering.Advance(std::chrono::steady_clock::duration::max())) {
    }
    return rendering.Take();
}

// Does all the arranging at once and leaves only the mixing to Advance. The voices keep pointers
// to the piece's instruments, so the piece must outlive this object.
PieceRendering::PieceRendering(const PieceSpec& piece, int sampleRate) : sampleRate_(sampleRate)
{
    // With no voices and the echo marked as done, the first Advance returns true and the buffer
    // stays empty.
    if (!ValidatePiece(piece).empty()) {
        echoed_ = true;
        return;
    }
    Section a, b;
    ParseSection(piece.mode, piece.chordsA, piece.melodyA, a);
    ParseSection(piece.mode, piece.chordsB, piece.melodyB, b);
    Arranger arr(piece, a, b);
    arr.Build();
    out_.assign(static_cast<std::size_t>(std::ceil(PieceSeconds(piece) * sampleRate)), 0.0f);
    // The echo runs over the buffer in place, so only what is in it yet gets
    // echoed: the two melody voices go first.
    for (Track* t : {&arr.lead_, &arr.lead2_})
        voices_.push_back({t->instrument, std::move(t->notes)});
    // The index of the first voice that stays dry; Advance runs the echo on reaching it, before
    // that voice's first note.
    echoAfter_ = voices_.size();
    // Three quarters of a beat in samples: at 120 bpm and 22050 Hz that is 0.375 s, or 8269 after
    // rounding.
    echoDelay_ = static_cast<std::size_t>(std::llround(0.75 * 60.0 / piece.bpm * sampleRate));
    echoFeedback_ = piece.echo;
    echoed_ = echoDelay_ == 0;
    for (Track* t : {&arr.bass_, &arr.arp_, &arr.kick_, &arr.snare_, &arr.body_, &arr.hat_, &arr.open_, &arr.crash_})
        voices_.push_back({t->instrument, std::move(t->notes)});
}

bool PieceRendering::Advance(std::chrono::steady_clock::duration budget)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto spent = [&] { return Clock::now() - start >= budget; };
    // A step is one note, or a stretch of the echo.
    constexpr std::size_t kEchoStretch = 1 << 15;
    for (;;) {
        if (voice_ == echoAfter_ && !echoed_) {
            // Starts no earlier than echoDelay_, so the read behind it never goes below index 0.
            // Running forwards, it reads samples already echoed, so repeats follow one another,
            // each scaled by the feedback again: 0.3 gives 0.3, then 0.09. Stopping between
            // stretches changes nothing, as echoAt_ marks where to go on.
            std::size_t end = std::min(out_.size(), std::max(echoAt_, echoDelay_) + kEchoStretch);
            for (std::size_t i = std::max(echoAt_, echoDelay_); i < end; ++i)
                out_[i] += echoFeedback_ * out_[i - echoDelay_];
            echoAt_ = end;
            echoed_ = end >= out_.size();
        } else if (voice_ < voices_.size()) {
            const Voice& v = voices_[voice_];
            // Every note gets its own seed, set by how many notes came before it and not by how
            // the calls are sliced, so the result repeats exactly. Reordering the voices would
            // hand out different seeds.
            if (note_ < v.notes.size())
                RenderNote(out_, sampleRate_, *v.instrument, v.notes[note_++], seed_ += 0x6d2b79f5u);
            // Also passes over a voice without notes, which then costs one empty step.
            if (note_ >= v.notes.size()) {
                ++voice_;
                note_ = 0;
            }
        } else {
            return true;
        }
        // The budget is looked at only after a step, so each call gets something done even with a
        // budget of zero. The last step can report the end at once.
        if (spent())
            return voice_ >= voices_.size() && echoed_;
    }
}

} // namespace synth
