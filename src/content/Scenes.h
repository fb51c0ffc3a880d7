#pragma once
#include "vocab/Tags.h"
#include "vocab/TextLanguage.h"

#include <string>

class Engine;

/// The two web addresses the game opens.
struct WebAddresses
{
    std::string store;   ///< the game's store page; empty: the review prompt is never shown
    std::string privacy; ///< the privacy policy; empty: the page shipped with the game
};
/// The build's addresses (CMake cache values).
WebAddresses BuildWebAddresses();
/// What the privacy button opens when the build names no address: the policy
/// shipped with the game, which each front end finds beside its own files.
inline constexpr const char* kShippedPrivacyPage = "privacy.html";

/// Registers the builders of the game's four scenes on the engine. A headless
/// run leaves out the first-play hint: no one sees it, and its stored flag
/// would change the recorded runs' state.
void RegisterGameScenes(Engine& engine, const WebAddresses& addresses = BuildWebAddresses(), bool firstPlayHint = true);

/// How far CheckGameAssets looks.
enum class AssetCheck
{
    Full,     ///< every data file, and each scene built once headless for the text ids it shows
    TextsOnly ///< the text table alone: for files packed into a build that checked them all when it was made
};
/// Reads the data files the scenes need, and builds each scene once headless
/// to see that the text table has every id they show; the first problem as
/// one line ("file:line:column: what"), or empty when all is well.
std::string CheckGameAssets(AssetCheck depth = AssetCheck::Full);

/// The texts of the rewarded-video card the front end draws over the game.
struct VideoCardTexts
{
    std::string title; ///< over the video
    std::string hint;  ///< under it: what watching to the end gives
};
VideoCardTexts VideoCardTextsIn(TextColumn column);
/// The hint the front end shows beside the game while the screen is held sideways.
std::string TurnUprightTextIn(TextColumn column);
