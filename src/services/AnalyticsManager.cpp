#include "services/AnalyticsManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"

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
