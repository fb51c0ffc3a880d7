#include "SignalMeasures.h"
#include "sound/ClipSynth.h"
#include "sound/Pieces.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>

namespace {

// Each test runs in its own process, so the pieces are made once per test and
// in parallel, which keeps the sanitizer build quick.
class Music : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::vector<std::future<PcmClip>> jobs;
        for (std::string_view id : MusicClipIds())
            jobs.push_back(std::async(std::launch::async, [id] { return SynthesizeClip(id); }));
        clips_ = new std::map<std::string, PcmClip, std::less<>>;
        std::size_t i = 0;
        for (std::string_view id : MusicClipIds())
            clips_->emplace(std::string(id), jobs[i++].get());
    }
    static void TearDownTestSuite()
    {
        delete clips_;
        clips_ = nullptr;
    }
    static const PcmClip& Clip(std::string_view id) { return clips_->find(id)->second; }

    static std::map<std::string, PcmClip, std::less<>>* clips_;
};

std::map<std::string, PcmClip, std::less<>>* Music::clips_ = nullptr;

} // namespace

TEST(MusicPieces, TheThirteenPiecesInTheMusicPlayersOrderAllParse)
{
    const std::vector<std::string_view> expected = {
        "title",      "stage1_3",   "stage4_6",   "stage7_9", "stage11_13", "stage14_16", "stage17_19",
        "stage21_23", "stage24_26", "stage27_29", "boss1_2",  "boss3",      "ending"};
    EXPECT_EQ(std::vector<std::string_view>(MusicClipIds().begin(), MusicClipIds().end()), expected);
    ASSERT_EQ(synth::MusicPieces().size(), expected.size());
    for (std::string_view id : expected) {
        EXPECT_TRUE(IsMusicClip(id)) << id;
        const synth::PieceSpec* p = synth::FindPiece(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(synth::ValidatePiece(*p), "") << id;
        synth::PieceParts parts = synth::CountParts(*p);
        // Melody, bass, harmony and drums all play, and not just for a few bars.
        EXPECT_GT(parts.melody, 100) << id;
        EXPECT_GT(parts.bass, 60) << id;
        EXPECT_GT(parts.chords, 60) << id;
        EXPECT_GT(parts.drums, 200) << id;
    }
}

TEST(MusicPieces, BossesAreMinorAndFasterThanEveryStagePiece)
{
    float fastestStage = 0;
    for (const synth::PieceSpec& p : synth::MusicPieces())
        if (p.id.starts_with("stage"))
            fastestStage = std::max(fastestStage, p.bpm);
    for (std::string_view id : {"boss1_2", "boss3"}) {
        const synth::PieceSpec* p = synth::FindPiece(id);
        EXPECT_EQ(p->mode, synth::Mode::HarmonicMinor) << id;
        EXPECT_GT(p->bpm, fastestStage) << id;
    }
    EXPECT_EQ(synth::FindPiece("title")->mode, synth::Mode::Major);
    EXPECT_EQ(synth::FindPiece("ending")->mode, synth::Mode::Major);
    EXPECT_LT(synth::FindPiece("ending")->bpm, 100);
}

TEST_F(Music, EveryPieceRunsOneToTwoMinutesCleanAndAudibleThroughout)
{
    std::size_t bytes = 0;
    for (std::string_view id : MusicClipIds()) {
        SCOPED_TRACE(std::string(id));
        const PcmClip& c = Clip(id);
        bytes += c.Bytes();
        EXPECT_EQ(c.sampleRate, kClipSampleRate);
        EXPECT_EQ(c.channels, 1);
        EXPECT_GE(c.Seconds(), 60.0);
        EXPECT_LE(c.Seconds(), 120.0);
        // The clip is the length the piece claims, less the silent end of its tail.
        double claimed = synth::PieceSeconds(*synth::FindPiece(id));
        EXPECT_LE(c.Seconds(), claimed);
        EXPECT_GT(c.Seconds(), claimed - 2.5);
        EXPECT_LE(PeakDbfs(c.samples), -0.9);
        EXPECT_GT(RmsDbfs(c.samples), -24.0);

        // No gap: every four seconds but the dying tail carry sound.
        const std::size_t window = 4 * static_cast<std::size_t>(c.sampleRate);
        for (std::size_t at = 0; at + 2 * window <= c.samples.size(); at += window)
            EXPECT_GT(RmsDbfs(std::span(c.samples).subspan(at, window)), -30.0) << "at " << at / c.sampleRate << " s";
        // Bass below and melody above both carry weight in the mix.
        std::span<const std::int16_t> body = std::span(c.samples).subspan(window, 4 * window);
        EXPECT_GT(BandRmsDbfs(body, c.sampleRate, 150, false), -32.0);
        EXPECT_GT(BandRmsDbfs(body, c.sampleRate, 1500, true), -32.0);
        // It ends on a decaying chord, not cut off.
        EXPECT_LT(RmsDbfs(std::span(c.samples).last(c.sampleRate / 10)), -40.0);
    }
    RecordProperty("all_music_bytes", std::to_string(bytes));
    std::printf("all 13 pieces: %.1f MB of samples\n", static_cast<double>(bytes) / 1e6);
}

TEST_F(Music, NoTwoPiecesAreAlike)
{
    const auto ids = MusicClipIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = i + 1; j < ids.size(); ++j) {
            // Shared drum voices at a shared tempo correlate a little; a piece
            // copied under another name would be near 1.
            auto a = std::span(Clip(ids[i]).samples).first(30 * kClipSampleRate);
            auto b = std::span(Clip(ids[j]).samples).first(30 * kClipSampleRate);
            EXPECT_LT(std::abs(Similarity(a, b)), 0.6) << ids[i] << " vs " << ids[j];
        }
}
