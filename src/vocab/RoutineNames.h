#pragma once
#include <array>

/// Names of routines that one object starts and another stops or starts again.
namespace RoutineNames {
// GameManager's counters of picked-up items, stopped when a stage ends.
inline constexpr const char* BallCount = "BallCount";
inline constexpr const char* BulletCount = "BulletCount";
// GameManager's boss stage: drops, fire schedules and their counters, stopped as each enemy goes.
inline constexpr const char* ItemController = "ItemController";
inline constexpr const char* BOSS_BULLET = "BOSS_BULLET";
inline constexpr const char* BulletCount_BOSS = "BulletCount_BOSS";
inline constexpr std::array<const char*, 2> BossSub_BULLET = {"BossSub1_BULLET", "BossSub2_BULLET"};
inline constexpr std::array<const char*, 2> BulletCount_BossSub = {"BulletCount_BossSub1", "BulletCount_BossSub2"};
inline constexpr std::array<const char*, 5> PG_BULLET = {"PG1_BULLET", "PG2_BULLET", "PG3_BULLET", "PG4_BULLET",
                                                         "PG5_BULLET"};
inline constexpr std::array<const char*, 5> BulletCount_PG = {"BulletCount_PG1", "BulletCount_PG2", "BulletCount_PG3",
                                                              "BulletCount_PG4", "BulletCount_PG5"};
// GameManager's meteor shower, stopped by the end panel.
inline constexpr const char* MeteoController = "MeteoController";
// GameOver's replacement of a lost ball, also started by the paddle's hit points.
inline constexpr const char* Retry = "Retry";
} // namespace RoutineNames
