/*
 * Gives one shared spelling to the strings by which objects and scenes are looked up, grouped by
 * tag, object name and scene name. Case and spacing vary from entry to entry, as in "ball",
 * "Player" and "Wall Bottom", so use the constant instead of typing the string again.
 */
#pragma once

/// Tags that objects are searched by.
namespace Tags {
inline constexpr const char* Ball = "ball";
inline constexpr const char* Player = "Player";
inline constexpr const char* BOSS = "BOSS";
inline constexpr const char* BossSub = "BossSub";
inline constexpr const char* Item = "Item";
inline constexpr const char* Wall = "Wall";
inline constexpr const char* Bullet = "Bullet";
inline constexpr const char* Meteo = "meteo";
inline constexpr const char* UfoBeam = "ufoBeam";
inline constexpr const char* Block = "Block";
inline constexpr const char* PlayerShot = "PlayerShot";
inline constexpr const char* Pickup = "Pickup";
inline constexpr const char* UFO = "UFO";
// Item blocks
inline constexpr const char* Item_Ball = "Item_Ball";
// The item block tags fill the `blockTag` column of `ItemKinds::All`. A tag can differ from the
// pickup template in its row: this one goes with "Item_BallUP".
inline constexpr const char* Item_SpeedUP = "Item_SpeedUP";
inline constexpr const char* Item_SpeedDW = "Item_SpeedDW";
inline constexpr const char* Item_Long = "Item_Long";
inline constexpr const char* Item_Bullet = "Item_Bullet";
inline constexpr const char* Item_Life = "Item_Life";
} // namespace Tags

/// Objects that other objects find by name.
namespace ObjectNames {
inline constexpr const char* GameManager = "GameManager";
inline constexpr const char* PanelScript = "PanelScript";
inline constexpr const char* WallBottom = "Wall Bottom";
inline constexpr const char* GameOver = "GameOver";
} // namespace ObjectNames

/// Scene names.
namespace SceneNames {
inline constexpr const char* Title = "title";
inline constexpr const char* Menu = "menu";
inline constexpr const char* Play = "Play";
inline constexpr const char* Complete = "Complete";
} // namespace SceneNames
