#include "services/BGM.h"
#include "services/SeManager.h"

namespace {
/// The source is taken at Start; a sound asked for before that (another
/// object's Start in the same frame) takes it on the spot.
AudioSource* SourceOf(Behaviour& b, AudioSource*& cached)
{
    if (!cached && b.owned())
        cached = b.gameObject().GetComponent<AudioSource>();
    return cached;
}
} // namespace

void SeManager::Start()
{
    audioSourceSE = gameObject().GetComponent<AudioSource>();
}

void SeManager::Play(SeClip clip)
{
    if (AudioSource* s = SourceOf(*this, audioSourceSE))
        s->PlayOneShot(clips[clip], 1.0f);
}

void BGM::Start()
{
    audioSourceSE = gameObject().GetComponent<AudioSource>();
}

void BGM::Play(BgmClip clip)
{
    if (AudioSource* s = SourceOf(*this, audioSourceSE)) {
        // One piece at a time, whoever starts the next: a scene that leaves
        // without stopping the music (the menu's NEXT STAGE) must not lay the
        // stage's piece over the one still playing.
        if (!lastPiece_.empty())
            s->Stop();
        s->PlayOneShot(clips[clip], 1.0f);
        lastPiece_ = clips[clip].name;
    }
}

void BGM::StopBGM()
{
    if (AudioSource* s = SourceOf(*this, audioSourceSE))
        s->Stop();
    lastPiece_.clear();
}
