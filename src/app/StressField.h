#pragma once

class Engine;

/// The name of the front end's drawing load scene.
inline constexpr const char* kStressFieldScene = "StressField";

/// Registers a scene that fills the field with 154 blocks of every picture
/// and ten bouncing balls: more than any stage holds, for frame timing.
void RegisterStressField(Engine& engine);
