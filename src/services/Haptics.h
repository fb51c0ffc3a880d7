#pragma once

class Engine;

/// Short buzzes that tell the hand what the eye may have missed.
namespace Haptics {

inline constexpr int kLostBall = 60; ///< milliseconds
inline constexpr int kBossHit = 30;

/// Asks the device for a buzz of `milliseconds`, unless the player turned
/// vibration off. Touches neither the game's state nor its random numbers.
void Pulse(Engine& engine, int milliseconds);

} // namespace Haptics
