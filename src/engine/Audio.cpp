#include "engine/Audio.h"

#include "engine/Engine.h"

void RecordingAudio::PlayOneShot(AudioGroup group, const std::string& clip, float)
{
    double t = Engine::HasCurrent() ? Engine::Current().clock().unscaledTime : 0;
    long f = Engine::HasCurrent() ? Engine::Current().clock().frameCount : 0;
    plays.push_back({group, clip, t, f});
    if (group == AudioGroup::Music)
        musicHeard.push_back(clip);
}

void RecordingAudio::Stop(AudioGroup group)
{
    stops.emplace_back(group, Engine::HasCurrent() ? Engine::Current().clock().frameCount : 0);
    if (group == AudioGroup::Music)
        musicHeard.clear();
}

int RecordingAudio::Count(const std::string& clip) const
{
    int n = 0;
    for (auto& p : plays)
        n += p.clip == clip;
    return n;
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) const
{
    if (!clip.empty())
        gameObject().engine().audio().PlayOneShot(group, clip.name, volumeScale);
}

void AudioSource::Stop() const
{
    gameObject().engine().audio().Stop(group);
}
