#pragma once
#include "engine/Routine.h"

struct Clock;
class Text;

/// Counts a coin label from `startScore` up to `endScore` over `duration`
/// seconds of game time, one value a frame ("N0"), and ends on `endScore`.
/// The rewarded video's count-up and the daily bonus's arrival both run it.
Routine CountCoins(const Clock& clock, Text* label, int startScore, int endScore, double duration);
