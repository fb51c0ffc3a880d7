#pragma once

class Engine;

/// Scene names used by the game.
namespace SceneNames {
inline constexpr const char* Title = "title";
inline constexpr const char* Menu = "menu";
inline constexpr const char* Play = "Play";
inline constexpr const char* Complete = "Complete";
} // namespace SceneNames

/// Registers the builders of the game's four scenes on the engine.
void RegisterGameScenes(Engine& engine);
