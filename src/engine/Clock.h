#pragma once

/// The game clock. Scaled time stands still at time scale 0; per-frame work
/// still runs then.
struct Clock
{
    double time = 0; ///< scaled game time since the engine started
    double unscaledTime = 0;
    float deltaTime = 0; ///< scaled time step of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long frameCount = 0;
};
