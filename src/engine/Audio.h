#pragma once
#include "engine/Component.h"

#include <string>
#include <vector>

enum class AudioGroup
{
    Effects,
    Music
};

/// A sound clip by name; the audio backend makes the sound behind each name.
struct AudioClip
{
    std::string name;
    bool empty() const { return name.empty(); }
};

/// Where sounds go: a mixer on the device, or a recorder in tests.
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    /// Starts the clip; it mixes with everything already playing in the group.
    virtual void PlayOneShot(AudioGroup group, const std::string& clip, float volumeScale) = 0;
    /// Silences every clip of the group at once.
    virtual void Stop(AudioGroup group) = 0;
    /// The player's volume for a whole group, 0 to 1; applies at once to what
    /// is playing and to what starts later.
    virtual void SetGroupVolume(AudioGroup group, float volume) { volumes_[Index(group)] = volume; }
    float GroupVolume(AudioGroup group) const { return volumes_[Index(group)]; }

protected:
    static int Index(AudioGroup group) { return group == AudioGroup::Music ? 1 : 0; }

private:
    float volumes_[2] = {1, 1};
};

/// Plays nothing; used where no device is open.
class NullAudio final : public AudioBackend
{
public:
    void PlayOneShot(AudioGroup, const std::string&, float) override {}
    void Stop(AudioGroup) override {}
};

/// Keeps every request, for tests.
class RecordingAudio final : public AudioBackend
{
public:
    struct Play
    {
        AudioGroup group;
        std::string clip;
        double time; ///< unscaled engine time
        long frame;
    };
    void PlayOneShot(AudioGroup group, const std::string& clip, float volumeScale) override;
    void Stop(AudioGroup group) override;

    std::vector<Play> plays;
    std::vector<std::pair<AudioGroup, long>> stops; ///< group and frame
    /// The music a listener hears now: every piece started since the music was
    /// last stopped (each plays on its own channel until it ends).
    std::vector<std::string> musicHeard;
    int Count(const std::string& clip) const;
};

/// The audio source on a sound object.
class AudioSource : public Cloneable<AudioSource>
{
public:
    explicit AudioSource(AudioGroup g = AudioGroup::Effects) : group(g) {}
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f) const;
    void Stop() const;

    AudioGroup group;
};
