#pragma once
#include "engine/Audio.h"
#include "services/ClipTable.h"
#include "services/Singleton.h"
#include "vocab/SoundClips.h"

#include <string>

/// Plays the music pieces through the audio source on its object. Nothing
/// loops; a piece plays once through. A piece started while another plays
/// replaces it: two pieces never sound together.
class BGM final : public SingletonBehaviour<BGM>
{
public:
    void Start() override;

    void SettingPlaySE_Title() { Play(BgmClip::title); }
    void SettingPlaySE_Stage1_3() { Play(BgmClip::stage1_3); }
    void SettingPlaySE_Stage4_6() { Play(BgmClip::stage4_6); }
    void SettingPlaySE_Stage7_9() { Play(BgmClip::stage7_9); }
    void SettingPlaySE_Stage11_13() { Play(BgmClip::stage11_13); }
    void SettingPlaySE_Stage14_16() { Play(BgmClip::stage14_16); }
    void SettingPlaySE_Stage17_19() { Play(BgmClip::stage17_19); }
    void SettingPlaySE_Stage21_23() { Play(BgmClip::stage21_23); }
    void SettingPlaySE_Stage24_26() { Play(BgmClip::stage24_26); }
    void SettingPlaySE_Stage27_29() { Play(BgmClip::stage27_29); }
    void SettingPlaySE_Boss1_2() { Play(BgmClip::boss1_2); }
    void SettingPlaySE_Boss3() { Play(BgmClip::boss3); }
    void SettingPlaySE_Ending() { Play(BgmClip::ending); }
    /// Silences every piece still playing; effects play on.
    void StopBGM();

    /// The piece started last since the music was last stopped, or empty.
    const std::string& lastPiece() const { return lastPiece_; }

    AudioSource* audioSourceSE = nullptr;
    /// The clip of each piece; each starts as the clip of its own name.
    ClipTable<BgmClip, kBgmClipNames.size()> clips{kBgmClipNames};

private:
    void Play(BgmClip clip);
    std::string lastPiece_;
};
