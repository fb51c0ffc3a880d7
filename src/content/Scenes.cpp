#include "content/Scenes.h"

#include "content/BuildConfig.h"
#include "content/MenuScene.h"
#include "content/Overlays.h"
#include "content/PlayContent.h"
#include "content/SceneKit.h"
#include "content/StageLayouts.h"
#include "content/TextTable.h"
#include "content/TitleContent.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "services/BGM.h"
#include "services/SafeAreaCanvas.h"
#include "services/SceneMusic.h"
#include "services/SeManager.h"
#include "services/VolumeSlider.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/TextLanguage.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

/// The check's analytics: never answers and keeps nothing, so building the
/// title starts no worker thread (a browser build has none to start).
class SilentAnalytics final : public Analytics
{
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)>) override {}
    void LogEvent(const std::string&) override {}
    void LogAppOpen() override {}
};

/// The ids every scene and the front end ask the table for that it lacks.
/// Each scene is built once on a headless engine and a private in-memory
/// store, so nothing of the player's save is touched.
std::set<std::string> TextIdsTheGameLacks()
{
    MissingTextIds missing;
    std::unique_ptr<SaveStore> scratch = SaveStore::InMemory();
    // Whatever a builder throws, the player's store and the log are put back before the scratch store goes.
    struct Restore
    {
        SaveStore* store;
        Log::Sink sink;
        ~Restore()
        {
            Log::SetSink(std::move(sink));
            SaveStore::SetCurrent(store);
        }
    } restore{&SaveStore::Current(), Log::SetSink([](LogLevel, std::string_view) {})};
    SaveStore::SetCurrent(scratch.get());
    for (const char* scene : {SceneNames::Title, SceneNames::Menu, SceneNames::Play, SceneNames::Complete}) {
        SilentAnalytics analytics;
        Engine engine(Platform{.analytics = &analytics});
        RegisterGameScenes(engine);
        engine.LoadSceneNow(scene);
    }
    VideoCardTextsIn(TextColumn::En);
    return missing.ids();
}

} // namespace

std::string CheckGameAssets(AssetCheck depth)
{
    try {
        if (depth == AssetCheck::Full)
            LoadStageLayouts();
    } catch (const LayoutError& err) {
        return err.what();
    }
    try {
        TextTable::Game();
    } catch (const TextTableError& err) {
        return err.what();
    }
    if (depth == AssetCheck::TextsOnly)
        return {};
    if (std::set<std::string> lacking = TextIdsTheGameLacks(); !lacking.empty()) {
        std::string line = (DefaultAssetsDir() / "texts.tsv").string() + ": no row for the text id" +
                           (lacking.size() > 1 ? "s" : "") + " the game shows:";
        for (const std::string& id : lacking)
            line += " \"" + id + "\"";
        return line;
    }
    return {};
}

VideoCardTexts VideoCardTextsIn(TextColumn column)
{
    const TextTable& table = TextTable::Game();
    return {TextFor(table.Get("video.card.title"), column), TextFor(table.Get("video.card.hint"), column)};
}

std::string TurnUprightTextIn(TextColumn column)
{
    return TextFor(TextTable::Game().Get("landscape.upright"), column);
}

WebAddresses BuildWebAddresses()
{
    return {BuildConfig::kStoreUrl, BuildConfig::kPrivacyUrl};
}

void RegisterGameScenes(Engine& engine, const WebAddresses& addresses, bool firstPlayHint)
{
    // Numbers group their digits the way the labels' language does; a
    // language chosen on the title takes effect with the next scene.
    auto inTextLanguage = [](std::function<void(Engine&)> build) {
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
    engine.RegisterScene(SceneNames::Menu, inTextLanguage([addresses](Engine& e) {
                             BuildMenuScene(e, addresses);
                             BuildLeaveQuestion(e);
                         }));
    engine.RegisterScene(SceneNames::Play,
                         inTextLanguage([firstPlayHint](Engine& e) { BuildPlayScene(e, firstPlayHint); }));
    engine.RegisterScene(SceneNames::Complete, inTextLanguage([](Engine& e) {
                             BuildCompleteScene(e);
                             BuildLeaveQuestion(e);
                         }));
}
