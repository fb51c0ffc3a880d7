#pragma once
#include "engine/Audio.h"
#include "services/Singleton.h"

/// Plays the short sound effects through the audio source on its object.
class SeManager final : public SingletonBehaviour<SeManager>
{
public:
    void Start() override;

    void SettingPlaySE();
    void SettingPlaySE_OK();
    void SettingPlaySE_BulletPlayer();
    void SettingPlaySE_CountDown();
    void SettingPlaySE_GameOver();
    void SettingPlaySE_GameClear();
    void SettingPlaySE_Block1();
    void SettingPlaySE_Block2();
    void SettingPlaySE_Ball();
    void SettingPlaySE_Coin();
    void SettingPlaySE_Retry();
    void SettingPlaySE_Item();
    void SettingPlaySE_BossBullet();
    void SettingPlaySE_BossHP();
    void SettingPlaySE_PlayerHP();

    AudioSource* audioSourceSE = nullptr;
    AudioClip btnSound, okSound, bulletPlayer, countDown, gameOver, gameClear, block1, block2, ball, coin, retry, item,
        bossBullet, bossHP, playerHP;

private:
    void Play(const AudioClip& clip);
};
