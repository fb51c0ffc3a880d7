#pragma once
#include "engine/Behaviour.h"

#include <atomic>
#include <memory>
#include <string>

/// Sends the game's few analytics events once the service has confirmed its
/// dependencies; before that, or if they are missing, events are dropped.
class AnalyticsManager final : public Behaviour
{
public:
    static constexpr const char* EVENT_AD_REWARD_GET = "ad_reward_get";
    static constexpr const char* EVENT_AD_REWARD_CANCEL = "ad_reward_cancel";
    static constexpr const char* EVENT_GAME_BOSS_1 = "boss_stage_1";
    static constexpr const char* EVENT_GAME_BOSS_2 = "boss_stage_2";
    static constexpr const char* EVENT_GAME_BOSS_3 = "boss_stage_3";
    static constexpr const char* EVENT_GAME_BOSS_4 = "boss_stage_4";
    static constexpr const char* EVENT_GAME_BOSS_5 = "boss_stage_5";
    static constexpr const char* EVENT_GAME_CLEAR = "game_clear";

    /// The remembered analytics object, searched for when none is; an inert
    /// one (sends nothing) after logging an error when no scene object has the class.
    static AnalyticsManager* Instance();

    void Awake() override;

    bool IsValid() const { return m_valid->load(); }
    bool IsInvalid() const { return !IsValid(); }

    /// Whether the player is still to be asked about sharing anonymous play
    /// statistics: the service asks, and no answer is kept.
    bool ShouldAsk() const;
    /// Whether statistics are shared (the answer kept is yes).
    bool Sharing() const;
    /// The player's answer, kept under "ShareStats" and passed to the service.
    /// Yes draws the installation's random id once; no forgets it.
    void SetSharing(bool share);

    void LogAdRewardGet();
    void LogAdRewardError();
    void LogBoss1();
    void LogBoss2();
    void LogBoss3();
    void LogBoss4();
    void LogBoss5();
    void LogGameClear();

private:
    void Send(const char* event, const char* diagnostic);
    /// The stored id, drawn and stored first when there is none.
    static std::string InstallId();

    /// Shared with the dependency check's continuation, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> m_valid = std::make_shared<std::atomic<bool>>(false);
};
