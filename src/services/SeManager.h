#pragma once
#include "engine/Audio.h"
#include "services/ClipTable.h"
#include "services/Singleton.h"
#include "vocab/SoundClips.h"

/// Plays the short sound effects through the audio source on its object.
class SeManager final : public SingletonBehaviour<SeManager>
{
public:
    void Start() override;

    void SettingPlaySE() { Play(SeClip::btnSound); }
    void SettingPlaySE_OK() { Play(SeClip::okSound); }
    void SettingPlaySE_BulletPlayer() { Play(SeClip::bulletPlayer); }
    void SettingPlaySE_CountDown() { Play(SeClip::countDown); }
    void SettingPlaySE_GameOver() { Play(SeClip::gameOver); }
    void SettingPlaySE_GameClear() { Play(SeClip::gameClear); }
    void SettingPlaySE_Block1() { Play(SeClip::block1); }
    void SettingPlaySE_Block2() { Play(SeClip::block2); }
    void SettingPlaySE_Ball() { Play(SeClip::ball); }
    void SettingPlaySE_Coin() { Play(SeClip::coin); }
    void SettingPlaySE_Retry() { Play(SeClip::retry); }
    void SettingPlaySE_Item() { Play(SeClip::item); }
    void SettingPlaySE_BossBullet() { Play(SeClip::bossBullet); }
    void SettingPlaySE_BossHP() { Play(SeClip::bossHP); }
    void SettingPlaySE_PlayerHP() { Play(SeClip::playerHP); }
    /// A tap on a stage that is not open yet.
    void PlaySE_Locked() { Play(SeClip::locked); }

    AudioSource* audioSourceSE = nullptr;
    /// The clip of each effect; each starts as the clip of its own name.
    ClipTable<SeClip, kSeClipNames.size()> clips{kSeClipNames};

private:
    void Play(SeClip clip);
};
