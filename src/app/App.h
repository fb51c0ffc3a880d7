#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// What the command line asks of a run of the game.
struct AppOptions
{
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string savePath; ///< empty: the default place
    int stage = 0;        ///< 0: start on the title
    std::string scene;    ///< empty: the title (or Play with a stage)
    std::string language; ///< empty: the system's
    bool offline = false;
    bool mute = false;
    std::string fontDir;
    uint64_t seed = 0; ///< 0: a new seed each run

    long frames = 0; ///< 0: run until closed
    std::string screenshot;
    std::vector<std::pair<std::string, long>> presses; ///< button name, frame number (from 1)
    bool fixedStep = false;
    bool autoplay = false;
    bool bot = false; ///< the headless runner's bot plays (aims, catches pickups, uses items)
    std::vector<std::pair<std::string, int>> sets;
    bool textCard = false;
    bool stressField = false;
    bool frameStats = false;
    bool saveStored = true; ///< the browser keeps the save folder (false: private mode, no storage)
};

/// Runs the game in a window until it is closed (or for the frames asked).
/// Returns the process exit code. In the browser it returns at once, the game
/// running on in the page's frame callback once the save folder is loaded.
int RunApp(const AppOptions& options);
