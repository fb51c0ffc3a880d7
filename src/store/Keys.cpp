#include "store/Keys.h"

#include <algorithm>
#include <charconv>

namespace Keys {
namespace {

constexpr int kMax = INT_MAX;
constexpr ValueRange kFlag{0, 1};
constexpr ValueRange kCount{0, kMax};

struct Entry
{
    const char* name;
    ValueRange range;
};

// One row per stored key: nothing else in the game decides what a stored value may be.
// clang-format off
constexpr Entry kTable[] = {
    // progress and economy
    {Coin, kCount}, {CLEAR, {0, kStageCount}}, {Complete, kCount}, {LastDay, {0, 31}}, {Review, kFlag},
    {ReviewCount, kCount},
    // item stocks
    {Long_Qua, kCount}, {SpUP_Qua, kCount}, {SpDW_Qua, kCount}, {Bullet_Qua, kCount}, {AddBall_Qua, kCount},
    {HP_Qua, kCount},
    // boost levels
    {LongLevel, {1, 10}}, {UpLevel, {1, 10}}, {DwLevel, {1, 10}}, {BuLevel, {1, 10}},
    // settings; any other language index leaves every label at the scene's own
    // text, which beats showing a language nobody chose
    {TestLan, kFlag}, {Lan, {0, 7, false}}, {MusicVolume, {0, 100}}, {EffectsVolume, {0, 100}}, {LeftHanded, kFlag},
    {Vibration, kFlag}, {DragHintSeen, kFlag},
    {ScreenShake, kFlag},
    // run state
    {StageLevel, {1, kStageCount}}, {PlayerLife, kCount}, {ClearStageNon, kCount}, {IsGameClear, kFlag},
    {IsGameOver, kFlag}, {BossLevel, {0, 5}}, {Meteo, kFlag}, {Second, kCount},
    // stage state and running flags
    {Retry, kFlag}, {Long_Time, kFlag}, {BallSPUP, kFlag}, {BallSPDW, kFlag}, {AddBall, kFlag}, {Bullet, kFlag},
    {CountUP, kFlag},
    // signals
    {Ball_Activ, kFlag}, {Bullet_Activ, kFlag}, {PlayerLong, kFlag}, {UFO_Beam, kFlag}, {HP, kFlag},
    {Ball_Speed_UP, kFlag}, {Ball_Speed_Down, kFlag},
    // menu modes
    {Buy, kFlag}, {Boost, kFlag},
};
// clang-format on

constexpr std::string_view kUnlockSuffix = "_Unlock";
constexpr std::string_view kBestTimeSuffix = "_BestTime";
/// A stage's best time is whole seconds on its timer; a day is more than any stage takes.
constexpr ValueRange kBestTimeRange{0, 24 * 60 * 60};

/// "N" + `suffix` for N in 1 … kStageCount, written without sign or leading zeros.
bool IsStageKey(std::string_view key, std::string_view suffix)
{
    if (key.size() <= suffix.size() || !key.ends_with(suffix))
        return false;
    std::string_view digits = key.substr(0, key.size() - suffix.size());
    if (digits.front() == '0')
        return false;
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc{} && end == digits.data() + digits.size() && n >= 1 && n <= kStageCount;
}

} // namespace

const ValueRange* RangeOf(std::string_view key)
{
    for (const Entry& e : kTable)
        if (key == e.name)
            return &e.range;
    if (IsStageKey(key, kUnlockSuffix))
        return &kFlag;
    if (IsStageKey(key, kBestTimeSuffix))
        return &kBestTimeRange;
    return nullptr;
}

const std::vector<KnownKey>& AllKeys()
{
    static const std::vector<KnownKey> all = [] {
        std::vector<KnownKey> keys;
        for (const Entry& e : kTable)
            keys.push_back({e.name, e.range});
        for (int n = 1; n <= kStageCount; ++n)
            keys.push_back({Unlock(n), kFlag});
        for (int n = 1; n <= kStageCount; ++n)
            keys.push_back({BestTime(n), kBestTimeRange});
        return keys;
    }();
    return all;
}

bool OnlyGrows(std::string_view key)
{
    return key == CLEAR || key == Complete || key.ends_with("_Unlock");
}

bool IsProgress(std::string_view key)
{
    return OnlyGrows(key) || key == Coin || key.ends_with("_Qua") || key.ends_with(kBestTimeSuffix) ||
           key == LongLevel || key == UpLevel || key == DwLevel || key == BuLevel;
}

} // namespace Keys
