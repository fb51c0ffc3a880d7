#pragma once
#include "engine/Audio.h"
#include "sound/ClipCache.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

/// The game's sounds on SDL2_mixer. Effects and music each own a group of mixer
/// channels; a one-shot takes a free channel of its group, else the group's
/// oldest. Clips are synthesised by the cache: effects on first use (all of them
/// are queued on its worker at start), music on the worker, starting to play
/// once made.
///
/// Call from the main thread only; the cache's worker starts music on its own.
class MixerAudio final : public AudioBackend
{
public:
    struct Options
    {
        int effectChannels = 16;
        int musicChannels = 2;
        /// Music's share of full scale. The effects share what is left: while
        /// many play at once, all of them are turned down together so the sum
        /// of their peaks stays inside it and the mix never clips.
        float musicVolume = 0.4f;
        int chunkFrames = 512; ///< device buffer, ~23 ms at the clip rate
        const char* device = nullptr;
    };

    MixerAudio();
    explicit MixerAudio(Options options);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    /// False when no device could be opened; then every call does nothing.
    bool ok() const { return open_; }

    void PlayOneShot(AudioGroup group, const std::string& clip, float volumeScale) override;
    void Stop(AudioGroup group) override;
    void SetGroupVolume(AudioGroup group, float volume) override;

    /// Starts making a clip ahead of its first play (a stage's piece while the stage loads).
    void Prefetch(const std::string& clip);
    /// Makes one clip of those asked for ahead; the browser's frame loop calls
    /// it, having no worker thread. False when none waits.
    bool MakeQueuedClip();
    /// True once the clip is made (a piece can then start without waiting).
    bool Ready(const std::string& clip) const;
    /// Drops every clip no channel is playing; the low-memory hook.
    void ReleaseClips();
    /// Stops the device itself (music, effects, and what starts meanwhile
    /// stay silent and hold their place) or lets it play on.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    /// First and one-past-last mixer channel of a group.
    std::pair<int, int> Channels(AudioGroup group) const;
    /// Bytes of samples held for playing, the cache's and converted copies.
    std::size_t BytesHeld() const;

private:
    struct Chunk
    {
        std::shared_ptr<const PcmClip> clip;
        std::vector<std::uint8_t> converted; ///< empty when the device takes the clip as it is
        Mix_Chunk* chunk = nullptr;
        float peak = 0; ///< of the clip, 0..1
    };
    struct Voice
    {
        const Chunk* chunk = nullptr;
        float volumeScale = 1;
    };

    Chunk* ChunkFor(const std::string& id, std::shared_ptr<const PcmClip> clip);
    void StartEffect(Chunk& chunk, float volumeScale);
    void StartMusic(Chunk& chunk, float volumeScale);
    /// Sets a channel's volume to `level` times its group's volume.
    void SetChannelLevel(int channel, AudioGroup group, float level);
    void ReleaseIdleMusic(const std::string& keep);
    void FreeChunk(std::map<std::string, Chunk>::iterator it);
    bool Playing(const Chunk& chunk) const;

    Options options_;
    bool open_ = false;
    bool paused_ = false;
    unsigned device_ = 0; ///< SDL's id of the mixer's device; 0 when it could not be told
    int deviceRate_ = 0;
    int deviceChannels_ = 0;
    unsigned short deviceFormat_ = 0;
    std::unique_ptr<ClipCache> cache_;

    // Guards the chunks and the pending music against the cache's worker.
    mutable std::mutex mutex_;
    std::map<std::string, Chunk> chunks_;
    std::vector<Voice> voices_;       ///< what each effect channel last started
    std::vector<float> channelLevel_; ///< each channel's volume before its group's volume
    unsigned musicGeneration_ = 0;    ///< bumped by Stop(Music): pending starts are dropped
};
