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
    std::vector<std::pair<std::string, int>> sets;
    bool textCard = false;
    bool stressField = false;
    bool frameStats = false;
    bool verbose = false; ///< the debug log's information lines reach the console too
};

/// Runs the game in a window until it is closed (or for the frames asked).
/// Returns the process exit code.
int RunApp(const AppOptions& options);
