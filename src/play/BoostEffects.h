#pragma once

/// What a boost level gives, one table per effect. The effects run on these,
/// and the boost screen reads them to say what the next level brings.
namespace BoostEffects {

/// Length of one tick of a speed or long-paddle period, in seconds.
inline constexpr float kPeriodTick = 0.2f;

/// Ticks of a speed or long-paddle period by boost level 1 to 10; 0 for any other level.
int PeriodTicks(int level);
/// Volleys of a shot series by boost level 1 to 10; 0 for any other level.
int ShotVolleys(int level);
/// Shots in one volley: groups of four above level 8, pairs below.
int ShotsPerVolley(int level);

} // namespace BoostEffects
