#pragma once
#include "engine/Audio.h"
#include "services/Singleton.h"

/// Plays the music pieces through the audio source on its object. Nothing
/// loops; a piece plays once through. A piece started while another plays
/// replaces it: two pieces never sound together.
class BGM final : public SingletonBehaviour<BGM>
{
public:
    void Start() override;

    void SettingPlaySE_Title();
    void SettingPlaySE_Stage1_3();
    void SettingPlaySE_Stage4_6();
    void SettingPlaySE_Stage7_9();
    void SettingPlaySE_Stage11_13();
    void SettingPlaySE_Stage14_16();
    void SettingPlaySE_Stage17_19();
    void SettingPlaySE_Stage21_23();
    void SettingPlaySE_Stage24_26();
    void SettingPlaySE_Stage27_29();
    void SettingPlaySE_Boss1_2();
    void SettingPlaySE_Boss3();
    void SettingPlaySE_Ending();
    /// Silences every piece still playing; effects play on.
    void StopBGM();

    /// The piece started last since the music was last stopped, or empty.
    const std::string& lastPiece() const { return lastPiece_; }

    AudioSource* audioSourceSE = nullptr;
    AudioClip title, stage1_3, stage4_6, stage7_9, stage11_13, stage14_16, stage17_19, stage21_23, stage24_26,
        stage27_29, boss1_2, boss3, ending;

private:
    void Play(const AudioClip& clip);
    std::string lastPiece_;
};
