#include "services/AnalyticsManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace {
ObjectRef instance;
uint64_t instanceEngine = 0;
} // namespace

AnalyticsManager* AnalyticsManager::Instance()
{
    Engine& e = Engine::Current();
    GameObject* o = instanceEngine == e.id() ? instance.get() : nullptr;
    if (!o) {
        if (auto* found = e.FindObjectOfType<AnalyticsManager>()) {
            instance = ObjectRef(found->gameObject());
            instanceEngine = e.id();
            return found;
        }
        Log::Error("AnalyticsManager: no object in the loaded scenes carries AnalyticsManager");
        static AnalyticsManager inert;
        return &inert;
    }
    return o->GetComponent<AnalyticsManager>();
}

void AnalyticsManager::Awake()
{
    Engine& e = engine();
    Analytics* service = &e.analytics();
    auto valid = m_valid;
    service->CheckAndFixDependenciesAsync([valid, service](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            valid->store(true);
            service->LogAppOpen();
        } else {
            Log::Error(std::string("Could not resolve all analytics dependencies: ") + ToString(status));
        }
    });
    e.DontDestroyOnLoad(gameObject());
    e.device().SetBackButtonLeavesApp(true);
    // A kept answer is passed on at once; without one the service holds its events until the title asks.
    if (service->AsksConsent()) {
        const int answer = SaveStore::ReadInt(Keys::ShareStats, 0);
        if (answer == 1)
            service->SetSharing(true, InstallId());
        else if (answer == 2)
            service->SetSharing(false, "");
    }
}

bool AnalyticsManager::ShouldAsk() const
{
    return owned() && engine().analytics().AsksConsent() && SaveStore::ReadInt(Keys::ShareStats, 0) == 0;
}

bool AnalyticsManager::Sharing() const
{
    return SaveStore::ReadInt(Keys::ShareStats, 0) == 1;
}

void AnalyticsManager::SetSharing(bool share)
{
    if (!owned())
        return;
    SaveStore::WriteInt(Keys::ShareStats, share ? 1 : 2);
    if (!share) {
        // A later yes starts as a new installation: nothing links it to what was sent before.
        SaveStore::WriteInt(Keys::InstallIdHigh, 0);
        SaveStore::WriteInt(Keys::InstallIdLow, 0);
    }
    SaveStore::Current().CommitSoon();
    engine().analytics().SetSharing(share, share ? InstallId() : "");
}

std::string AnalyticsManager::InstallId()
{
    auto high = static_cast<uint32_t>(SaveStore::ReadInt(Keys::InstallIdHigh, 0));
    auto low = static_cast<uint32_t>(SaveStore::ReadInt(Keys::InstallIdLow, 0));
    if (high == 0 && low == 0) {
        // The device's entropy, not the game's seeded generator: runs stay reproducible and ids unguessable.
        std::random_device device;
        while (high == 0 && low == 0) {
            high = device();
            low = device();
        }
        SaveStore::WriteInt(Keys::InstallIdHigh, static_cast<int>(high));
        SaveStore::WriteInt(Keys::InstallIdLow, static_cast<int>(low));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", high, low);
    return text;
}

void AnalyticsManager::Send(const char* event, const char* diagnostic)
{
    if (!owned() || !IsValid())
        return;
    engine().analytics().LogEvent(event);
    if (diagnostic)
        Log::Info(diagnostic);
}

void AnalyticsManager::LogAdRewardGet()
{
    Send(EVENT_AD_REWARD_GET, "rewardget");
}
void AnalyticsManager::LogAdRewardError()
{
    Send(EVENT_AD_REWARD_CANCEL, nullptr);
}
void AnalyticsManager::LogBoss1()
{
    Send(EVENT_GAME_BOSS_1, "boss1");
}
void AnalyticsManager::LogBoss2()
{
    Send(EVENT_GAME_BOSS_2, "boss2");
}
void AnalyticsManager::LogBoss3()
{
    Send(EVENT_GAME_BOSS_3, "boss3");
}
void AnalyticsManager::LogBoss4()
{
    Send(EVENT_GAME_BOSS_4, "boss4");
}
void AnalyticsManager::LogBoss5()
{
    Send(EVENT_GAME_BOSS_5, "boss5");
}
void AnalyticsManager::LogGameClear()
{
    Send(EVENT_GAME_CLEAR, "GameClear");
}
