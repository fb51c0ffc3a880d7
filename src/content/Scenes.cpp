#include "content/Scenes.h"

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

namespace {

/// A plain stage list until the menu lands: every unlocked stage can be started.
void BuildMenuScene(Engine& e)
{
    kit::EnsureServices(e);
    e.CreateObject("Music").AddComponent<SceneMusic>(SceneMusic::Piece::Title, true);
    GameObject& canvas = kit::Canvas(e);
    kit::Panel(e, "Backdrop", canvas, RectTransform{}, {0.08f, 0.1f, 0.18f, 1});
    GameObject& safe = kit::UiObject(e, "SafeArea", canvas, RectTransform{});
    safe.AddComponent<SafeAreaCanvas>();
    kit::Label(e, "MenuTitle", safe, RectTransform::At({0.5f, 0.93f}, {1000, 140}), "SELECT STAGE", 90);
    int cleared = SaveStore::ReadInt(Keys::CLEAR, 0);
    for (int n = 1; n <= 50; ++n) {
        int row = (n - 1) / 5, col = (n - 1) % 5;
        Vector2 anchor{0.14f + 0.18f * col, 0.84f - 0.072f * row};
        auto& b = kit::ButtonWithCaption(e, "Stage" + std::to_string(n), safe, RectTransform::At(anchor, {170, 110}),
                                         std::to_string(n),
                                         n % 10 == 0 ? Color{0.7f, 0.2f, 0.25f, 1} : Color{0.25f, 0.4f, 0.75f, 1}, 56);
        b.interactable = cleared >= n - 1;
        b.onClick = [&e, n] {
            SeManager::Instance()->SettingPlaySE_OK();
            SaveStore::WriteInt(Keys::StageLevel, n);
            SaveStore::WriteInt(Keys::IsGameClear, 0);
            SaveStore::WriteInt(Keys::PlayerLife, 2);
            e.LoadScene(SceneNames::Play);
            BGM::Instance()->StopBGM();
        };
    }
    auto& back = kit::ButtonWithCaption(e, "TitleBtn", safe, RectTransform::At({0.5f, 0.06f}, {500, 130}), "TITLE",
                                        {0.3f, 0.35f, 0.5f, 1}, 56);
    back.onClick = [&e] {
        SeManager::Instance()->SettingPlaySE();
        for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::ClearStageNon, Keys::Meteo})
            SaveStore::WriteInt(key, 0);
        e.LoadScene(SceneNames::Title);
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
            // The player's volumes reach the backend at start and after every load.
            VolumeSlider::ApplyStored(e);
            build(e);
        };
    };
    engine.RegisterScene(SceneNames::Title, inTextLanguage(BuildTitleScene));
    engine.RegisterScene(SceneNames::Menu, inTextLanguage(BuildMenuScene));
    engine.RegisterScene(SceneNames::Play, inTextLanguage(BuildPlayScene));
    engine.RegisterScene(SceneNames::Complete, inTextLanguage(BuildCompleteScene));
}
