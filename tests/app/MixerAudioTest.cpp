#include "app/MixerAudio.h"
#include "sound/ClipSynth.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

int CountPlaying(std::pair<int, int> channels)
{
    int n = 0;
    for (int i = channels.first; i < channels.second; ++i)
        n += Mix_Playing(i) ? 1 : 0;
    return n;
}

// Pieces are made on the cache's worker; the sanitizer build is slow at it.
template <class Pred> bool WaitFor(Pred pred)
{
    const auto end = std::chrono::steady_clock::now() + 120s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void PlayBurst(MixerAudio& audio, int count)
{
    // The loudest effects, the two longest last so they outlive the checks.
    const char* loud[] = {"countDown", "playerHP", "retry", "coin", "item", "okSound", "bossBullet", "bossHP"};
    for (int i = 0; i < count - 2; ++i)
        audio.PlayOneShot(AudioGroup::Effects, loud[i % 8], 1.0f);
    audio.PlayOneShot(AudioGroup::Effects, "gameClear", 1.0f);
    audio.PlayOneShot(AudioGroup::Effects, "gameOver", 1.0f);
}

} // namespace

TEST(MixerAudio, ABurstOfEffectsPlaysOverMusicAndStoppingMusicLeavesThemPlaying)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio;
    ASSERT_TRUE(audio.ok());
    const auto fx = audio.Channels(AudioGroup::Effects);
    const auto music = audio.Channels(AudioGroup::Music);

    audio.PlayOneShot(AudioGroup::Music, "title", 1.0f);
    ASSERT_TRUE(WaitFor([&] { return CountPlaying(music) == 1; })) << "the piece never started";
    // Twenty at once is more than the group's channels: the oldest give way.
    PlayBurst(audio, 20);
    EXPECT_GE(CountPlaying(fx), 2);
    EXPECT_LE(CountPlaying(fx), fx.second - fx.first);
    EXPECT_EQ(CountPlaying(music), 1);

    audio.Stop(AudioGroup::Music);
    EXPECT_EQ(CountPlaying(music), 0);
    EXPECT_GE(CountPlaying(fx), 2); // the clear and game-over effects play on
    audio.Stop(AudioGroup::Music);  // stopping silence does nothing
}

TEST(MixerAudio, StoppingMusicBeforeItsPieceIsMadeCancelsTheStart)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio;
    ASSERT_TRUE(audio.ok());
    const auto music = audio.Channels(AudioGroup::Music);
    audio.PlayOneShot(AudioGroup::Music, "boss3", 1.0f);
    audio.Stop(AudioGroup::Music);
    ASSERT_TRUE(WaitFor([&] { return audio.Ready("boss3"); }));
    std::this_thread::sleep_for(200ms); // past the worker's hand-over
    EXPECT_EQ(CountPlaying(music), 0);

    // Made now, so the next request starts at once; a second one plays alongside.
    audio.PlayOneShot(AudioGroup::Music, "boss3", 1.0f);
    EXPECT_EQ(CountPlaying(music), 1);
    audio.PlayOneShot(AudioGroup::Music, "boss3", 1.0f);
    EXPECT_EQ(CountPlaying(music), 2);
}

TEST(MixerAudio, KeepsOnePieceInMemoryAndReleasesIdleClips)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio;
    ASSERT_TRUE(audio.ok());
    const auto music = audio.Channels(AudioGroup::Music);
    audio.PlayOneShot(AudioGroup::Music, "title", 1.0f);
    ASSERT_TRUE(WaitFor([&] { return CountPlaying(music) == 1; }));
    audio.Stop(AudioGroup::Music);
    audio.PlayOneShot(AudioGroup::Music, "ending", 1.0f);
    ASSERT_TRUE(WaitFor([&] { return CountPlaying(music) == 1; }));

    // The stopped title is gone; the ending and the small effects remain.
    const std::size_t ending = SynthesizeClip("ending").Bytes();
    EXPECT_GE(audio.BytesHeld(), ending);
    EXPECT_LT(audio.BytesHeld(), ending + 1'000'000);

    audio.ReleaseClips(); // the ending plays on, so it stays
    EXPECT_GE(audio.BytesHeld(), ending);
    audio.Stop(AudioGroup::Music);
    audio.ReleaseClips();
    EXPECT_EQ(audio.BytesHeld(), 0u);
    audio.PlayOneShot(AudioGroup::Effects, "coin", 1.0f); // made again on demand
    EXPECT_EQ(CountPlaying(audio.Channels(AudioGroup::Effects)), 1);
}

TEST(MixerAudio, TheMixOfABurstOverMusicNeverClips)
{
    // The disk driver writes the device's output to a file, in real time; one
    // file per process, since other checkouts may run this test at the same time.
    const std::string file = testing::TempDir() + "mixer_audio_mix." + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        MixerAudio audio;
        ASSERT_TRUE(audio.ok());
        audio.Prefetch("boss3");
        ASSERT_TRUE(WaitFor([&] { return audio.Ready("boss3"); }));
        audio.PlayOneShot(AudioGroup::Music, "boss3", 1.0f);
        PlayBurst(audio, 20);
        std::this_thread::sleep_for(100ms);
        PlayBurst(audio, 20);
        std::this_thread::sleep_for(600ms);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> mix;
    std::int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        mix.push_back(s);
    ASSERT_GT(mix.size(), static_cast<std::size_t>(kClipSampleRate / 2));
    int peak = 0;
    for (std::int16_t v : mix)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000);  // it did play
    EXPECT_LT(peak, 32767); // and nothing hit the rails
    std::remove(file.c_str());
}

TEST(MixerAudio, TheGroupVolumeTurnsWhatPlaysDownAtOnceAndWhatStartsLater)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio;
    ASSERT_TRUE(audio.ok());
    const auto fx = audio.Channels(AudioGroup::Effects);
    const auto music = audio.Channels(AudioGroup::Music);
    auto playingVolume = [](std::pair<int, int> channels) {
        for (int i = channels.first; i < channels.second; ++i)
            if (Mix_Playing(i))
                return Mix_Volume(i, -1);
        return -1;
    };
    audio.PlayOneShot(AudioGroup::Music, "title", 1.0f);
    ASSERT_TRUE(WaitFor([&] { return CountPlaying(music) == 1; })) << "the piece never started";
    audio.PlayOneShot(AudioGroup::Effects, "gameClear", 1.0f);
    const int fullMusic = playingVolume(music), fullEffect = playingVolume(fx);
    ASSERT_GT(fullMusic, 10);
    ASSERT_GT(fullEffect, 10);

    audio.SetGroupVolume(AudioGroup::Music, 0.5f);
    EXPECT_NEAR(playingVolume(music), fullMusic / 2, 1);
    EXPECT_EQ(playingVolume(fx), fullEffect) << "the other group is left alone";
    audio.SetGroupVolume(AudioGroup::Effects, 0);
    EXPECT_EQ(playingVolume(fx), 0);
    audio.PlayOneShot(AudioGroup::Effects, "coin", 1.0f);
    for (int i = fx.first; i < fx.second; ++i) {
        if (Mix_Playing(i)) {
            EXPECT_EQ(Mix_Volume(i, -1), 0) << "a new effect starts silent";
        }
    }
    audio.SetGroupVolume(AudioGroup::Music, 1.0f);
    EXPECT_EQ(playingVolume(music), fullMusic) << "turned back up to where it was";
}

TEST(MixerAudio, APausedDeviceIsSilentAndPlaysOnWhenResumed)
{
    const std::string file = testing::TempDir() + "mixer_audio_pause." + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        MixerAudio audio;
        ASSERT_TRUE(audio.ok());
        audio.Prefetch("boss3");
        ASSERT_TRUE(WaitFor([&] { return audio.Ready("boss3"); }));
        audio.PlayOneShot(AudioGroup::Music, "boss3", 1.0f);
        ASSERT_TRUE(WaitFor([&] { return CountPlaying(audio.Channels(AudioGroup::Music)) > 0; }));
        std::this_thread::sleep_for(300ms);
        audio.SetPaused(true);
        // What the game starts while away is held too.
        audio.PlayOneShot(AudioGroup::Effects, "coin", 1.0f);
        std::this_thread::sleep_for(600ms);
        EXPECT_TRUE(audio.paused());
        audio.SetPaused(false);
        std::this_thread::sleep_for(300ms);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> mix;
    std::int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        mix.push_back(s);
    std::remove(file.c_str());
    // Music, then the pause as the one long silence of the mix, then sound again.
    const auto loud = [](std::int16_t v) { return std::abs(static_cast<int>(v)) > 2000; };
    const auto first = std::find_if(mix.begin(), mix.end(), loud);
    ASSERT_NE(first, mix.end()) << "no music before the pause";
    std::ptrdiff_t longest = 0, run = 0;
    auto end = first;
    for (auto it = first; it != mix.end(); ++it) {
        run = *it == 0 ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            end = it + 1;
        }
    }
    EXPECT_GT(longest, kClipSampleRate * 4 / 10) << "no silence while paused";
    EXPECT_NE(std::find_if(end, mix.end(), loud), mix.end()) << "no sound after the pause";
}
