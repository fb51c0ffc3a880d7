#pragma once
#include "vocab/Tags.h"
#include "vocab/TextLanguage.h"

#include <string>

class Engine;

/// Registers the builders of the game's four scenes on the engine.
void RegisterGameScenes(Engine& engine);

/// Reads the data files the scenes need, and builds each scene once headless
/// to see that the text table has every id they show; the first problem as
/// one line ("file:line:column: what"), or empty when all is well.
std::string CheckGameAssets();

/// The texts of the rewarded-video card the front end draws over the game.
struct VideoCardTexts
{
    std::string title; ///< over the video
    std::string hint;  ///< under it: what watching to the end gives
};
VideoCardTexts VideoCardTextsIn(TextColumn column);
