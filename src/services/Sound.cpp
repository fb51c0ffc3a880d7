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

void SeManager::Play(const AudioClip& clip)
{
    if (AudioSource* s = SourceOf(*this, audioSourceSE))
        s->PlayOneShot(clip, 1.0f);
}

void SeManager::SettingPlaySE()
{
    Play(btnSound);
}
void SeManager::SettingPlaySE_OK()
{
    Play(okSound);
}
void SeManager::SettingPlaySE_BulletPlayer()
{
    Play(bulletPlayer);
}
void SeManager::SettingPlaySE_CountDown()
{
    Play(countDown);
}
void SeManager::SettingPlaySE_GameOver()
{
    Play(gameOver);
}
void SeManager::SettingPlaySE_GameClear()
{
    Play(gameClear);
}
void SeManager::SettingPlaySE_Block1()
{
    Play(block1);
}
void SeManager::SettingPlaySE_Block2()
{
    Play(block2);
}
void SeManager::SettingPlaySE_Ball()
{
    Play(ball);
}
void SeManager::SettingPlaySE_Coin()
{
    Play(coin);
}
void SeManager::SettingPlaySE_Retry()
{
    Play(retry);
}
void SeManager::SettingPlaySE_Item()
{
    Play(item);
}
void SeManager::SettingPlaySE_BossBullet()
{
    Play(bossBullet);
}
void SeManager::SettingPlaySE_BossHP()
{
    Play(bossHP);
}
void SeManager::SettingPlaySE_PlayerHP()
{
    Play(playerHP);
}

void BGM::Start()
{
    audioSourceSE = gameObject().GetComponent<AudioSource>();
}

void BGM::Play(const AudioClip& clip)
{
    if (AudioSource* s = SourceOf(*this, audioSourceSE)) {
        // One piece at a time, whoever starts the next: a scene that leaves
        // without stopping the music (the menu's NEXT STAGE) must not lay the
        // stage's piece over the one still playing.
        if (!lastPiece_.empty())
            s->Stop();
        s->PlayOneShot(clip, 1.0f);
        lastPiece_ = clip.name;
    }
}

void BGM::SettingPlaySE_Title()
{
    Play(title);
}
void BGM::SettingPlaySE_Stage1_3()
{
    Play(stage1_3);
}
void BGM::SettingPlaySE_Stage4_6()
{
    Play(stage4_6);
}
void BGM::SettingPlaySE_Stage7_9()
{
    Play(stage7_9);
}
void BGM::SettingPlaySE_Stage11_13()
{
    Play(stage11_13);
}
void BGM::SettingPlaySE_Stage14_16()
{
    Play(stage14_16);
}
void BGM::SettingPlaySE_Stage17_19()
{
    Play(stage17_19);
}
void BGM::SettingPlaySE_Stage21_23()
{
    Play(stage21_23);
}
void BGM::SettingPlaySE_Stage24_26()
{
    Play(stage24_26);
}
void BGM::SettingPlaySE_Stage27_29()
{
    Play(stage27_29);
}
void BGM::SettingPlaySE_Boss1_2()
{
    Play(boss1_2);
}
void BGM::SettingPlaySE_Boss3()
{
    Play(boss3);
}
void BGM::SettingPlaySE_Ending()
{
    Play(ending);
}

void BGM::StopBGM()
{
    if (AudioSource* s = SourceOf(*this, audioSourceSE))
        s->Stop();
    lastPiece_.clear();
}
