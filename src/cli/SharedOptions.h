#pragma once
// The options both binaries take, declared here once: one name, one check
// and one meaning each, so a command line reads the same to either.
#include "engine/DeviceOptions.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What the shared options ask of a run. Set the binary's defaults before
/// declaring; Finish fills the parsed fields.
struct SharedOptions
{
    uint64_t seed = 0;
    int stage = 0;
    std::string scene;
    std::string savePath;
    DeviceOverrides device;
    long frames = 0;
    std::vector<std::pair<std::string, long>> presses; ///< button name, frame number (from 1)
    std::vector<std::pair<std::string, int>> sets;     ///< stored key, value
    std::string adFailure;                             ///< "init", "load" or "show"; empty: none
    bool autoplay = false;                             ///< the bot plays
    bool verbose = false;
};

/// How the options read in one binary's --help, where their scope differs.
struct SharedOptionWords
{
    std::string seed;   ///< e.g. "default 1"
    std::string stage;  ///< what --stage does
    std::string scene;  ///< what --scene does
    std::string frames; ///< what --frames does
    std::string save;   ///< what --save does, and its default
    std::string screen; ///< what the --safe-area pixels are of
    /// Whether the game has a scene of this name (the game's scene table answers).
    std::function<bool(std::string_view)> isScene;
};

/// Declares the shared options on `app`, bound to `into`, which must outlive it.
class SharedOptionSet
{
public:
    SharedOptionSet(CLI::App& app, SharedOptions& into, const SharedOptionWords& words);

    /// After a parse: reads the presses, the stored values and the cut-outs
    /// on a screen of `width` x `height` pixels (named `screen` in the error).
    /// Throws CLI::ValidationError naming the option.
    void Finish(int width, int height, const std::string& screen);

private:
    SharedOptions& into_;
    std::vector<std::string> presses_, sets_;
    std::string insets_;
};
