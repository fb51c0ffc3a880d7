#pragma once
#include "play/Tags.h"

#include <string>

class Engine;


/// Registers the builders of the game's four scenes on the engine.
void RegisterGameScenes(Engine& engine);

/// Reads the data files the scenes need; the first problem as one line
/// ("file:line:column: what"), or empty when all is well.
std::string CheckGameAssets();
