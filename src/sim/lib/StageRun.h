#pragma once
#include "engine/DeviceOptions.h"
#include "sim/lib/Autoplay.h"
#include "sim/lib/Recording.h"
#include "sim/lib/SceneObjects.h"

#include <cstdint>

class Advertising;
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Engine;
class SaveStore;

/// One run of the game from a scene load to the end of a stage.
struct StageRunOptions
{
    int stage = 1;
    uint64_t seed = 1;
    std::string scene = "Play";
    double maxSeconds = 600;                       ///< simulated seconds before the run counts as a timeout
    std::vector<std::pair<std::string, int>> sets; ///< written after the stage's start keys
    bool autoplay = false;
    AutoplayOptions bot;
    /// Inputs to play back instead of the bot's; the run then lasts as many frames as it did.
    const RunRecording* replay = nullptr;
    /// Receives the inputs of every frame, the start values and the final hash.
    RunRecording* record = nullptr;
    /// Called after every frame with the frame number and the state hash.
    std::function<void(long frame, uint64_t hash)> onFrame;
    /// The device the run reports: its language, network, day of the month
    /// and cut-outs (a 1080 x 1920 screen, English, online, the 1st by default).
    DeviceOverrides device;
    /// Called once before the first frame, once the scene is loaded.
    std::function<void(Engine&)> onStart;
    /// Buttons to press on given frames (from 1), each only when shown and pressable.
    std::vector<std::pair<std::string, long>> presses;
    /// Play every frame up to maxSeconds: past the stage's end and through scene loads.
    bool allFrames = false;
    /// The advertising service of the run (null: one that never answers).
    Advertising* ads = nullptr;
    /// Called before every frame, with the time the frame will end at (the advertising service answers here).
    std::function<void(Engine&, double)> beforeFrame;
    /// Called once after the last frame, before the engine goes.
    std::function<void(Engine&)> onEnd;
};

struct StageSummary
{
    int stage = 0;
    uint64_t seed = 0;
    std::string outcome;  ///< "clear", "gameover" or "timeout"
    double stageTime = 0; ///< the stage timer when the stage ended
    int lives = 0;
    int coins = 0; ///< balance at the end (after the tally of a clear)
    int coinsEarned = 0;
    int blocksLeft = 0;
    int ballsLost = 0;
    long frames = 0;
    double simSeconds = 0;
    double frameMicrosMedian = 0; ///< wall-clock time of the engine frame and the store's hand-over
    double frameMicrosP99 = 0;
    double frameMicrosMean = 0;
    double wallSeconds = 0; ///< the whole run, input and checks included
    uint64_t finalHash = 0;
    int refusedPresses = 0; ///< replayed presses of buttons that were not shown or not pressable
    bool hashChecked = false;
    bool hashMatched = false;

    std::string ToJson() const;
};

/// Drags the slider and presses the buttons in order, each only when a finger
/// could press it at its turn; returns how many were refused, and their
/// places in `input.presses` in `refused` when given.
int ApplyInput(Engine& engine, SceneObjects& names, const FrameInput& input, std::vector<size_t>* refused = nullptr);

/// Runs one stage in a fresh engine on `store` (which must outlive the call):
/// for the Play scene writes "StageLevel", "PlayerLife" = 2 and "IsGameClear"
/// = 0 (other scenes start from the store as it is), then the options'
/// values, loads the scene and plays until the stage is cleared (and its
/// tally paid), lost, or out of time; with `allFrames`, for all the frames.
StageSummary RunStage(const StageRunOptions& options, SaveStore& store);
