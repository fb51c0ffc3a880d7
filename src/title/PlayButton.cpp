#include "title/PlayButton.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

bool PlayButton::initialize()
{
    return Engine::HasCurrent() && initializedEngine_ == Engine::Current().id();
}

void PlayButton::Awake()
{
    if (!myButton)
        myButton = gameObject().GetComponent<Button>();
    lastday = SaveStore::ReadInt(Keys::LastDay, 0);
    today = engine().device().DayOfMonth();
    bonusPanel.SetActive(false);
    SetPressable(false);
    StartRoutine("ButtonActive", ButtonActive());
    if (!initialize()) {
        Log::Info("Initialize1");
        initializedEngine_ = engine().id();
        engine().ads().Initialize(gameId, _testMode, this);
    } else {
        Log::Info("Initialize2");
        engine().ads().Load(mySurfacingId, this);
    }
    Text.SetActive(false);
}

Routine PlayButton::ButtonActive()
{
    co_await Wait(5.0f);
    SetPressable(true);
}

void PlayButton::SetPressable(bool pressable)
{
    if (myButton)
        myButton->interactable = pressable;
    // Routines and callbacks run after this frame's Update: the label follows at once.
    textLoding.SetActive(!pressable);
}

void PlayButton::Update()
{
    CheckNetworkState();
    textLoding.SetActive(myButton && !myButton->interactable);
}

void PlayButton::CheckNetworkState()
{
    if (!engine().device().InternetReachable()) {
        Text.SetActive(true);
        net = false;
        SetPressable(true);
    } else {
        Text.SetActive(false);
        net = true;
    }
}

void PlayButton::OnInitializationComplete()
{
    Log::Info("ads: initialisation complete");
    engine().ads().Load(mySurfacingId, this);
}

void PlayButton::OnInitializationFailed(const std::string& error, const std::string& message)
{
    Log::Info("初期化失敗");
    Log::Info("ads: " + error + ": " + message);
}

void PlayButton::OnAdLoaded(const std::string& placement)
{
    Log::Info("Ready");
    if (placement == mySurfacingId)
        SetPressable(true);
}

void PlayButton::OnAdFailedToLoad(const std::string&, const std::string& error, const std::string&)
{
    Log::Info("ロード失敗" + error);
}

void PlayButton::OnClick()
{
    if (lastday != today && net) {
        Log::Info("ボーナス！");
        SeManager::Instance()->SettingPlaySE();
        bonusPanel.SetActive(true);
        settingBtn.SetActive(false);
        gameObject().SetActive(false);
        SaveStore::WriteInt(Keys::LastDay, today);
    } else {
        SeManager::Instance()->SettingPlaySE();
        engine().LoadScene(SceneNames::Menu);
    }
    for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::ClearStageNon, Keys::Meteo})
        SaveStore::WriteInt(key, 0);
    SaveStore::WriteInt(Keys::PlayerLife, 2);
}
