#include "content/Scenes.h"

#include "content/MenuScene.h"
#include "content/Overlays.h"
#include "content/PlayContent.h"
#include "content/SceneKit.h"
#include "content/StageLayouts.h"
#include "content/TextTable.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Ui.h"
#include "services/BGM.h"
#include "services/SceneMusic.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "title/TextLanguage.h"

#include <algorithm>

namespace {

/// A plain title until the title screen lands: the game's name and a play button.
void BuildTitleScene(Engine& e)
{
    kit::EnsureServices(e);
    e.CreateObject("Music").AddComponent<SceneMusic>(SceneMusic::Piece::Title);
    GameObject& canvas = kit::Canvas(e);
    kit::Panel(e, "Backdrop", canvas, RectTransform{}, {0.06f, 0.08f, 0.2f, 1});
    kit::Label(e, "TitleText", canvas, RectTransform::At({0.5f, 0.68f}, {1000, 260}), "BRICKFIELD", 150);
    auto& play = kit::ButtonWithCaption(e, "PlayButton", canvas, RectTransform::At({0.5f, 0.35f}, {620, 180}), "PLAY",
                                        {0.2f, 0.6f, 0.35f, 1}, 80);
    play.onClick = [&e] {
        SeManager::Instance()->SettingPlaySE();
        for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::ClearStageNon, Keys::Meteo})
            SaveStore::WriteInt(key, 0);
        SaveStore::WriteInt(Keys::PlayerLife, 2);
        e.LoadScene(SceneNames::Menu);
    };
}

} // namespace

std::string CheckGameAssets()
{
    try {
        LoadStageLayouts();
    } catch (const LayoutError& err) {
        return err.what();
    }
    try {
        TextTable::Game();
    } catch (const TextTableError& err) {
        return err.what();
    }
    return {};
}

void RegisterGameScenes(Engine& engine)
{
    // Numbers group their digits the way the labels' language does; a
    // language chosen on the title takes effect with the next scene.
    auto inTextLanguage = [](void (*build)(Engine&)) {
        return [build](Engine& e) {
            SetGroupSeparator(GroupSeparatorFor(ChooseTextColumn(e.device())));
            build(e);
            // Made last so it lies over everything the scene shows.
            kit::StoreNoticeOverlay(e);
        };
    };
    engine.RegisterScene(SceneNames::Title, inTextLanguage([](Engine& e) {
                             BuildTitleScene(e);
                             BuildLeaveQuestion(e);
                         }));
    engine.RegisterScene(SceneNames::Menu, inTextLanguage(BuildMenuScene));
    engine.RegisterScene(SceneNames::Play, inTextLanguage(BuildPlayScene));
    engine.RegisterScene(SceneNames::Complete, inTextLanguage(BuildCompleteScene));
}
