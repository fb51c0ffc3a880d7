#include "title/Setting.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/TextLanguage.h"

#include <string_view>

namespace {

/// The first active label named "Local" below `o`, depth first.
const Text* LocalLabel(const GameObject& o)
{
    for (const GameObject* child : o.children()) {
        if (!child->activeSelf())
            continue;
        if (child->name == "Local")
            if (const Text* label = child->GetComponent<Text>())
                return label;
        if (const Text* below = LocalLabel(*child))
            return below;
    }
    return nullptr;
}

/// The codes on the toggles' "Local" labels, in the order of the stored index.
constexpr std::string_view kCodes[] = {"Ja", "En", "Ru", "Cn", "Ko", "Sp", "Ar", "Po"};
} // namespace

std::array<Toggle*, 8> Setting::Toggles() const
{
    return {toggle, toggle1, toggle2, toggle3, toggle4, toggle5, toggle6, toggle7};
}

void Setting::SwitchOn(int index)
{
    if (index < 0 || index > 7)
        return;
    if (Toggle* t = Toggles()[static_cast<size_t>(index)])
        t->SetIsOn(true);
}

void Setting::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    for (const ObjectRef* hidden : {&title, &panel, &netText, &playBtn, &settingBtn})
        hidden->SetActive(false);
    titleBtn.SetActive(true);
    settingPanel.SetActive(true);
    if (SaveStore::ReadInt(Keys::TestLan, 0) != 0)
        ChangeLan();
    else
        SystemLan();
}

void Setting::ChangeLan()
{
    Lan = SaveStore::ReadInt(Keys::Lan, 1);
    SwitchOn(Lan);
}

void Setting::SystemLan()
{
    const TextColumn column = DeviceTextColumn(engine().device().Language());
    SwitchOn(column == TextColumn::Other ? static_cast<int>(TextColumn::En) : static_cast<int>(column));
}

void LocalToggle::OnClick()
{
    SeManager::Instance()->SettingPlaySE();
    Local();
    for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::ClearStageNon, Keys::Meteo})
        SaveStore::WriteInt(key, 0);
    engine().LoadScene(SceneNames::Title);
}

void LocalToggle::Local()
{
    Toggle* on = toggleGroup ? toggleGroup->ActiveToggle() : nullptr;
    if (!on) {
        Log::Warning("no language toggle is on; the language stays as it was");
        return;
    }
    const GameObject& toggleObject = on->gameObject();
    const Text* label = LocalLabel(toggleObject);
    Log::Info("toggle:" + toggleObject.name);
    if (!label)
        return;
    for (size_t index = 0; index < std::size(kCodes); ++index)
        if (label->text == kCodes[index]) {
            SaveStore::WriteInt(Keys::TestLan, 1);
            SaveStore::WriteInt(Keys::Lan, static_cast<int>(index));
            return;
        }
}
