#pragma once
#include "play/Tags.h"

class Engine;


/// Registers the builders of the game's four scenes on the engine.
void RegisterGameScenes(Engine& engine);
