#pragma once
#include <climits>
#include <string>
#include <string_view>
#include <vector>

/// The stages of the game; the store keeps an unlock key for each.
inline constexpr int kStageCount = 50;

/// The stored keys, spelled as the save files know them (case included).
namespace Keys {
// Progress and economy
inline constexpr const char* Coin = "Coin";
inline constexpr const char* CLEAR = "CLEAR";
inline constexpr const char* Complete = "Complete";
inline constexpr const char* LastDay = "LastDay";
inline constexpr const char* Review = "Review";
inline constexpr const char* ReviewCount = "ReviewCount";

// Item stocks
inline constexpr const char* Long_Qua = "Long_Qua";
inline constexpr const char* SpUP_Qua = "SpUP_Qua";
inline constexpr const char* SpDW_Qua = "SpDW_Qua";
inline constexpr const char* Bullet_Qua = "Bullet_Qua";
inline constexpr const char* AddBall_Qua = "AddBall_Qua";
inline constexpr const char* HP_Qua = "HP_Qua";

// Boost levels (1 to 10, read with fallback 1)
inline constexpr const char* LongLevel = "LongLevel";
inline constexpr const char* UpLevel = "UpLevel";
inline constexpr const char* DwLevel = "DwLevel";
inline constexpr const char* BuLevel = "BuLevel";

// Settings
inline constexpr const char* TestLan = "TestLan";
inline constexpr const char* Lan = "Lan";
/// The player's volumes, 0 to 100 (read with fallback 100), and the
/// left-handed layout (1: the item button on the left) and the buzz on a lost
/// ball or a boss hit (read with fallback 1: on).
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* EffectsVolume = "EffectsVolume";
inline constexpr const char* LeftHanded = "LeftHanded";
inline constexpr const char* Vibration = "Vibration";
/// 1 (the fallback): the field shakes a little at a boss hit and a lost ball; 0: it stays still.
inline constexpr const char* ScreenShake = "ScreenShake";
/// 1 once the first-play hint of stage 1 was followed by a drag: it is not shown again.
inline constexpr const char* DragHintSeen = "DragHintSeen";

// Run state
inline constexpr const char* StageLevel = "StageLevel";
inline constexpr const char* PlayerLife = "PlayerLife";
inline constexpr const char* ClearStageNon = "ClearStageNon";
inline constexpr const char* IsGameClear = "IsGameClear";
inline constexpr const char* IsGameOver = "IsGameOver";
inline constexpr const char* BossLevel = "BossLevel";
inline constexpr const char* Meteo = "Meteo";
inline constexpr const char* Second = "Second";

// Stage state and running flags
inline constexpr const char* Retry = "Retry";
inline constexpr const char* Long_Time = "Long_Time";
inline constexpr const char* BallSPUP = "BallSPUP";
inline constexpr const char* BallSPDW = "BallSPDW";
inline constexpr const char* AddBall = "AddBall";
inline constexpr const char* Bullet = "Bullet";
inline constexpr const char* CountUP = "CountUP";

// One-frame signals
inline constexpr const char* Ball_Activ = "Ball_Activ";
inline constexpr const char* Bullet_Activ = "Bullet_Activ";
inline constexpr const char* PlayerLong = "PlayerLong";
inline constexpr const char* UFO_Beam = "UFO_Beam";
inline constexpr const char* HP = "HP";
inline constexpr const char* Ball_Speed_UP = "Ball_Speed_UP";
inline constexpr const char* Ball_Speed_Down = "Ball_Speed_Down";

// Menu modes
inline constexpr const char* Buy = "Buy";
inline constexpr const char* Boost = "Boost";

/// "1_Unlock" … "50_Unlock": set once stage `stage` has been cleared.
inline std::string Unlock(int stage)
{
    return std::to_string(stage) + "_Unlock";
}
/// "1_BestTime" … "50_BestTime": the fewest whole seconds on the stage timer
/// at a clear of stage `stage` (0 or never written: no time kept yet).
inline std::string BestTime(int stage)
{
    return std::to_string(stage) + "_BestTime";
}
/// The values a stored key can hold. Every read of a stored value is clamped to
/// it, so a damaged or edited save can never show "LIFE: -3", lock stage 1 or
/// feed a tally a number that overflows.
struct ValueRange
{
    int lo;
    int hi;
    /// False where the game has its own answer to a value outside the range.
    bool clampReads = true;
    int Clamp(int v) const { return !clampReads ? v : v < lo ? lo : v > hi ? hi : v; }
};

/// The range of `key`, or null for a key the game does not store.
const ValueRange* RangeOf(std::string_view key);

/// Keys that change only when the player plays: coins, clears, unlocks, stocks, boost levels.
bool IsProgress(std::string_view key);
/// Progress that never goes back while the player plays: clears and unlocks.
bool OnlyGrows(std::string_view key);

/// Every key the table knows with its range (the per-stage keys "1_Unlock" … "50_BestTime" included), in table order.
struct KnownKey
{
    std::string name;
    ValueRange range;
};
const std::vector<KnownKey>& AllKeys();
} // namespace Keys
