#pragma once

class Engine;

/// The name of the front end's test card scene.
inline constexpr const char* kTextCardScene = "TextCard";

/// Registers a scene with one line in each of the game's eight languages,
/// for checking shaping, joining and direction on screen.
void RegisterTextCard(Engine& engine);
