#include "app/MixerAudio.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kEffectsTag = 1;
constexpr int kMusicTag = 2;

// Music is normalised to -1 dBFS; a little more is left spare for rounding.
constexpr float kMusicPeak = 0.9f;

float PeakOf(const PcmClip& clip)
{
    int peak = 0;
    for (std::int16_t s : clip.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32768.0f;
}

int ToMixVolume(float v)
{
    return std::clamp(static_cast<int>(std::floor(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

/// The audio devices open now. SDL_mixer keeps the id of its own to itself,
/// but SDL numbers devices from 1 and tells which are open.
std::vector<SDL_AudioDeviceID> OpenDevices()
{
    constexpr SDL_AudioDeviceID kIdsLookedAt = 16;
    std::vector<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= kIdsLookedAt; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            ids.push_back(id);
    return ids;
}

} // namespace

MixerAudio::MixerAudio() : MixerAudio(Options{}) {}

MixerAudio::MixerAudio(Options options) : options_(options)
{
    options_.effectChannels = std::max(1, options_.effectChannels);
    options_.musicChannels = std::max(1, options_.musicChannels);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio subsystem: ") + SDL_GetError());
        return;
    }
    // No changes allowed: SDL converts to the hardware itself, so the mixer runs
    // at the clips' own format and chunks can point at the clips' samples.
    const std::vector<SDL_AudioDeviceID> before = OpenDevices();
    if (Mix_OpenAudioDevice(kClipSampleRate, AUDIO_S16SYS, 1, options_.chunkFrames, options_.device, 0) != 0) {
        Log::Warning(std::string("audio: no device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    for (SDL_AudioDeviceID id : OpenDevices())
        if (std::find(before.begin(), before.end(), id) == before.end())
            device_ = id;
    Mix_QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_);
    open_ = true;
    const int total = options_.effectChannels + options_.musicChannels;
    Mix_AllocateChannels(total);
    Mix_GroupChannels(0, options_.effectChannels - 1, kEffectsTag);
    Mix_GroupChannels(options_.effectChannels, total - 1, kMusicTag);
    voices_.resize(static_cast<std::size_t>(options_.effectChannels));
    channelLevel_.assign(static_cast<std::size_t>(total), 1.0f);

    cache_ = std::make_unique<ClipCache>();
    // All fifteen take a few milliseconds on the worker; the title's first
    // button press then finds its click made.
    for (std::string_view id : EffectClipIds())
        cache_->Prefetch(id);
}

MixerAudio::~MixerAudio()
{
    // The worker may be starting a piece; it finishes before the device goes.
    cache_.reset();
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    std::lock_guard lock(mutex_);
    for (auto it = chunks_.begin(); it != chunks_.end();)
        FreeChunk(it++);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::pair<int, int> MixerAudio::Channels(AudioGroup group) const
{
    if (group == AudioGroup::Effects)
        return {0, options_.effectChannels};
    return {options_.effectChannels, options_.effectChannels + options_.musicChannels};
}

void MixerAudio::PlayOneShot(AudioGroup group, const std::string& id, float volumeScale)
{
    if (!open_)
        return;
    if (group == AudioGroup::Effects) {
        // Effects are made in well under a millisecond each, and usually before
        // they are first asked for.
        std::shared_ptr<const PcmClip> clip = cache_->Get(id);
        std::lock_guard lock(mutex_);
        if (Chunk* c = ChunkFor(id, std::move(clip)))
            StartEffect(*c, volumeScale);
        return;
    }
    unsigned generation;
    {
        std::lock_guard lock(mutex_);
        auto it = chunks_.find(id);
        std::shared_ptr<const PcmClip> clip = it == chunks_.end() ? cache_->TryGet(id) : nullptr;
        if (it != chunks_.end() || clip) {
            if (Chunk* c = it != chunks_.end() ? &it->second : ChunkFor(id, std::move(clip)))
                StartMusic(*c, volumeScale);
            ReleaseIdleMusic(id);
            return;
        }
        generation = musicGeneration_;
    }
    // Not made yet: the worker makes it and starts it, unless the music was
    // stopped in the meantime.
    cache_->PrefetchThen(id, [this, id, generation, volumeScale](std::shared_ptr<const PcmClip> clip) {
        std::lock_guard lock(mutex_);
        if (generation != musicGeneration_)
            return;
        if (Chunk* c = ChunkFor(id, std::move(clip)))
            StartMusic(*c, volumeScale);
        ReleaseIdleMusic(id);
    });
}

void MixerAudio::Stop(AudioGroup group)
{
    if (!open_)
        return;
    std::lock_guard lock(mutex_);
    if (group == AudioGroup::Music)
        ++musicGeneration_;
    Mix_HaltGroup(group == AudioGroup::Music ? kMusicTag : kEffectsTag);
}

void MixerAudio::Prefetch(const std::string& id)
{
    if (open_)
        cache_->Prefetch(id);
}

bool MixerAudio::MakeQueuedClip()
{
    // A few milliseconds a frame: a piece of music is ready in well under a second.
    return open_ && cache_->MakeNext(std::chrono::milliseconds(4));
}

bool MixerAudio::Ready(const std::string& id) const
{
    return open_ && cache_->TryGet(id) != nullptr;
}

void MixerAudio::SetPaused(bool paused)
{
    if (!open_ || paused == paused_)
        return;
    paused_ = paused;
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    } else if (paused) {
        Mix_Pause(-1); // a piece the worker starts meanwhile is heard; the device cannot be stopped
    } else {
        Mix_Resume(-1);
    }
}

void MixerAudio::ReleaseClips()
{
    if (!open_)
        return;
    std::lock_guard lock(mutex_);
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        auto next = std::next(it);
        if (!Playing(it->second))
            FreeChunk(it);
        it = next;
    }
    // Chunks still playing keep their own hold on their clips.
    cache_->ReleaseAll();
}

std::size_t MixerAudio::BytesHeld() const
{
    if (!open_)
        return 0;
    std::lock_guard lock(mutex_);
    std::size_t bytes = cache_->BytesHeld();
    for (const auto& [id, c] : chunks_) {
        bytes += c.converted.size();
        if (c.clip && cache_->TryGet(id) != c.clip)
            bytes += c.clip->Bytes();
    }
    return bytes;
}

MixerAudio::Chunk* MixerAudio::ChunkFor(const std::string& id, std::shared_ptr<const PcmClip> clip)
{
    if (auto it = chunks_.find(id); it != chunks_.end())
        return &it->second;
    if (!clip || clip->empty())
        return nullptr;
    Chunk c;
    c.peak = PeakOf(*clip);
    auto* data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data()));
    auto len = static_cast<Uint32>(clip->Bytes());
    if (deviceRate_ != clip->sampleRate || deviceChannels_ != clip->channels || deviceFormat_ != AUDIO_S16SYS) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, deviceFormat_,
                              static_cast<Uint8>(deviceChannels_), deviceRate_) < 0)
            return nullptr;
        c.converted.resize(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(c.converted.data(), data, len);
        cvt.buf = c.converted.data();
        cvt.len = static_cast<int>(len);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
            return nullptr;
        c.converted.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : static_cast<int>(len)));
        c.converted.shrink_to_fit();
        data = c.converted.data();
        len = static_cast<Uint32>(c.converted.size());
    } else {
        c.clip = std::move(clip);
    }
    c.chunk = Mix_QuickLoad_RAW(data, len);
    if (!c.chunk)
        return nullptr;
    return &chunks_.emplace(id, std::move(c)).first->second;
}

void MixerAudio::StartEffect(Chunk& chunk, float volumeScale)
{
    int ch = Mix_GroupAvailable(kEffectsTag);
    if (ch < 0)
        ch = Mix_GroupOldest(kEffectsTag);
    if (ch < 0)
        ch = 0;
    voices_[static_cast<std::size_t>(ch)] = {&chunk, volumeScale};

    // The budget: whatever plays at once, the effects' peaks add up to no more
    // than the room the music leaves, so the sum cannot clip.
    const float budget = 1.0f - options_.musicVolume * kMusicPeak - 0.02f;
    float sum = 0;
    for (int i = 0; i < options_.effectChannels; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.chunk && (i == ch || Mix_Playing(i)))
            sum += v.chunk->peak * v.volumeScale;
    }
    const float gain = sum > budget ? budget / sum : 1.0f;
    for (int i = 0; i < options_.effectChannels; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.chunk && (i == ch || Mix_Playing(i)))
            SetChannelLevel(i, AudioGroup::Effects, v.volumeScale * gain);
    }
    if (Mix_PlayChannel(ch, chunk.chunk, 0) < 0)
        Log::Warning(std::string("audio: effect not played: ") + Mix_GetError());
}

void MixerAudio::StartMusic(Chunk& chunk, float volumeScale)
{
    int ch = Mix_GroupAvailable(kMusicTag);
    if (ch < 0)
        ch = Mix_GroupOldest(kMusicTag);
    if (ch < 0)
        ch = options_.effectChannels;
    SetChannelLevel(ch, AudioGroup::Music, options_.musicVolume * volumeScale);
    Mix_PlayChannel(ch, chunk.chunk, 0);
}

void MixerAudio::SetChannelLevel(int channel, AudioGroup group, float level)
{
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelLevel_.size())
        return;
    channelLevel_[static_cast<std::size_t>(channel)] = level;
    Mix_Volume(channel, ToMixVolume(level * GroupVolume(group)));
}

void MixerAudio::SetGroupVolume(AudioGroup group, float volume)
{
    // Music may start on the cache's worker, which reads the group volume.
    std::lock_guard lock(mutex_);
    AudioBackend::SetGroupVolume(group, std::clamp(volume, 0.0f, 1.0f));
    if (!open_)
        return;
    const auto [first, last] = Channels(group);
    for (int ch = first; ch < last; ++ch)
        SetChannelLevel(ch, group, channelLevel_[static_cast<std::size_t>(ch)]);
}

void MixerAudio::ReleaseIdleMusic(const std::string& keep)
{
    // Pieces are megabytes each and a stage plays one: drop the others.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        auto next = std::next(it);
        if (it->first != keep && IsMusicClip(it->first) && !Playing(it->second)) {
            cache_->Release(it->first);
            FreeChunk(it);
        }
        it = next;
    }
}

void MixerAudio::FreeChunk(std::map<std::string, Chunk>::iterator it)
{
    for (Voice& v : voices_)
        if (v.chunk == &it->second)
            v = {};
    Mix_FreeChunk(it->second.chunk); // halts any channel still on it
    chunks_.erase(it);
}

bool MixerAudio::Playing(const Chunk& chunk) const
{
    const int total = options_.effectChannels + options_.musicChannels;
    for (int i = 0; i < total; ++i)
        if (Mix_Playing(i) && Mix_GetChunk(i) == chunk.chunk)
            return true;
    return false;
}
