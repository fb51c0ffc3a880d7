#include "SignalMeasures.h"
#include "sound/Composer.h"
#include "sound/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

synth::PieceSpec Sketch()
{
    return {.id = "sketch",
            .bpm = 240,
            .tonic = 72,
            .mode = synth::Mode::Major,
            .form = "AO",
            .chordsA = "1 4 5 1 1 4 5 1",
            .melodyA = "1 - 3 - 5 - 8 - | 8 . 5 . 3 . 1 . | 2 - - - 7 - - - | 8 - - - - - - - | "
                       "1 3 5 8 1 3 5 8 | 6 - 4 - 1 - 6 - | 7~5 2 - 5 . . . . | 8 - - - . . . .",
            .chordsB = "1 1 1 1 1 1 1 1",
            .melodyB = "1 - - - - - - - | 1 - - - - - - - | 1 - - - - - - - | 1 - - - - - - - | "
                       "1 - - - - - - - | 1 - - - - - - - | 1 - - - - - - - | 1 - - - - - - -",
            .groove = synth::Groove::Rock,
            .bass = synth::BassStyle::Drive,
            .arp = synth::ArpStyle::Arp16,
            .lead = {.wave = synth::Wave::Pulse, .gain = 0.3f},
            .lead2 = {.wave = synth::Wave::Triangle, .gain = 0.3f},
            .bassVoice = {.wave = synth::Wave::Triangle, .gain = 0.4f},
            .arpVoice = {.wave = synth::Wave::Pulse, .gain = 0.1f}};
}

} // namespace

TEST(Composer, ReportsWhereAPieceIsMalformed)
{
    struct Case
    {
        const char* what;
        void (*spoil)(synth::PieceSpec&);
        const char* message;
    };
    const Case cases[] = {
        {"short bar", [](synth::PieceSpec& p) { p.melodyA = "1 - 3 - 5 - 8 | 8 - - - - - - -"; }, "bar 1 has 7 steps"},
        {"hold after rest", [](synth::PieceSpec& p) { p.melodyB = ". - 1 1"; }, "hold after a rest"},
        {"bad note", [](synth::PieceSpec& p) { p.melodyA = "1 x"; }, "bad note 'x'"},
        {"short melody", [](synth::PieceSpec& p) { p.melodyA = "1 - - - - - - - |"; }, "melody spans 8 eighths"},
        {"bad chord", [](synth::PieceSpec& p) { p.chordsA = "1 4 9 1 1 4 5 1"; }, "bad chord '9'"},
        {"three chords in a bar", [](synth::PieceSpec& p) { p.chordsB = "1,4,5 1 1 1 1 1 1 1"; }, "bad chord"},
        {"seven bars", [](synth::PieceSpec& p) { p.chordsB = "1 1 1 1 1 1 1"; }, "chords span 7 bars"},
        {"unknown section", [](synth::PieceSpec& p) { p.form = "AXO"; }, "unknown section 'X'"},
    };
    EXPECT_EQ(synth::ValidatePiece(Sketch()), "");
    for (const Case& c : cases) {
        synth::PieceSpec p = Sketch();
        c.spoil(p);
        EXPECT_NE(synth::ValidatePiece(p).find(c.message), std::string::npos)
            << c.what << ": " << synth::ValidatePiece(p);
        EXPECT_TRUE(synth::RenderPiece(p, 8000).empty()) << c.what;
    }
}

TEST(Composer, ArrangesEverySectionOfTheForm)
{
    synth::PieceSpec p = Sketch();
    synth::PieceParts one = synth::CountParts(p);
    p.form = "IAaBbR+aO";
    synth::PieceParts full = synth::CountParts(p);
    // 28 melody notes in A, 8 held ones in B, 2 in the closing chord; the
    // harmony doubles a and b, the intro and breakdown have none.
    EXPECT_EQ(one.melody, 28 + 2);
    EXPECT_EQ(full.melody, 28 + 2 * 28 + 8 + 2 * 8 + 2 * 28 + 2);
    EXPECT_GT(full.bass, 4 * one.bass);
    EXPECT_DOUBLE_EQ(synth::PieceSeconds(p), (4 + 8 * 5 + 4 + 2) * 4 * 0.25 + 2.5);
}

TEST(Synth, NotesStayInsideTheBufferAndSilenceStaysSilent)
{
    std::vector<float> out(1000, 0.0f);
    synth::Instrument in{.wave = synth::Wave::Saw, .gain = 1.0f, .release = 0.01f};
    // Notes hanging over either end are cut, not written past the buffer.
    synth::RenderNote(out, 8000, in, {-0.05, 0.1, 60, 1.0f}, 1);
    synth::RenderNote(out, 8000, in, {0.1, 1.0, 60, 1.0f}, 1);
    synth::RenderNote(out, 8000, in, {5.0, 1.0, 60, 1.0f}, 1);
    EXPECT_NE(out.front(), 0.0f);
    EXPECT_NE(out.back(), 0.0f);

    EXPECT_EQ(synth::ToPcm16(std::vector<float>(10, 0.0f), -1), std::vector<std::int16_t>(10, 0));
    std::vector<std::int16_t> pcm = synth::ToPcm16(std::vector<float>{0.0f, 3.0f, -6.0f}, -6.0f);
    EXPECT_NEAR(pcm[2], -32767 * std::pow(10.0, -6.0 / 20.0), 1.0);
    EXPECT_NEAR(pcm[1], -pcm[2] / 2.0, 1.0);
}

TEST(Synth, PitchAndSweepsLandWhereAsked)
{
    struct Case
    {
        synth::Instrument in;
        float midi;
        double expectedHz; ///< over the second half of the note
    };
    const Case cases[] = {
        {{.wave = synth::Wave::Sine}, 69, 440},
        {{.wave = synth::Wave::Pulse, .duty = 0.5f}, 57, 220},
        {{.wave = synth::Wave::Triangle, .slide = 12, .slideTime = 0.05f}, 69, 880},
        {{.wave = synth::Wave::Sine, .pitchEnv = 24, .pitchEnvTime = 0.01f}, 57, 220},
    };
    for (const Case& c : cases) {
        std::vector<float> out(22050, 0.0f);
        synth::Instrument in = c.in;
        in.sustain = 1.0f;
        synth::RenderNote(out, 22050, in, {0, 1.0, c.midi, 0.5f}, 1);
        std::vector<std::int16_t> pcm = synth::ToPcm16(out, -1);
        double hz = CrossingsPerSecond(std::span(pcm).subspan(11025, 8000), 22050) / 2;
        EXPECT_NEAR(hz, c.expectedHz, c.expectedHz * 0.02) << c.midi;
    }
}
