#include "content/Scenes.h"

#include "content/MenuScene.h"
#include "content/Overlays.h"
#include "content/PlayContent.h"
#include "content/SceneKit.h"
#include "content/StageLayouts.h"
#include "content/TextTable.h"
#include "content/TitleContent.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Ui.h"
#include "services/BGM.h"
#include "services/SafeAreaCanvas.h"
#include "services/SceneMusic.h"
#include "services/SeManager.h"
#include "services/VolumeSlider.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "title/TextLanguage.h"

#include <algorithm>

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
            // The player's volumes reach the backend at start and after every load.
            VolumeSlider::ApplyStored(e);
            build(e);
            // Made last so it lies over everything the scene shows.
            kit::StoreNoticeOverlay(e);
        };
    };
    engine.RegisterScene(SceneNames::Title, inTextLanguage([](Engine& e) {
                             BuildTitleScene(e);
                             BuildLeaveQuestion(e);
                         }));
    // Outside a stage (where the key pauses) the back key asks before the game is left.
    engine.RegisterScene(SceneNames::Menu, inTextLanguage([](Engine& e) {
                             BuildMenuScene(e);
                             BuildLeaveQuestion(e);
                         }));
    engine.RegisterScene(SceneNames::Play, inTextLanguage(BuildPlayScene));
    engine.RegisterScene(SceneNames::Complete, inTextLanguage([](Engine& e) {
                             BuildCompleteScene(e);
                             BuildLeaveQuestion(e);
                         }));
}
