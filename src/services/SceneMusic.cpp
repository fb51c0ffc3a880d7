#include "services/SceneMusic.h"

#include "services/BGM.h"

void SceneMusic::Start()
{
    BGM& bgm = *BGM::Instance();
    if (piece == Piece::Title && continuesFromTitle && bgm.lastPiece() == bgm.clips[BgmClip::title].name)
        return;
    bgm.StopBGM();
    piece == Piece::Title ? bgm.SettingPlaySE_Title() : bgm.SettingPlaySE_Ending();
}
