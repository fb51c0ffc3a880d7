#pragma once
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "sim/lib/Autoplay.h"
#include "store/SaveStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HarnessOptions
{
    std::string scene = "Play";
    int stage = 0; ///< written as "StageLevel" when not 0
    int lives = 2; ///< written as "PlayerLife" when stage is set
    uint64_t seed = 1;
    std::vector<std::pair<std::string, int>> store = {}; ///< written before the scene starts
    std::filesystem::path saveFile = {};                 ///< a save file instead of the in-memory store
    bool analyticsAvailable = true;
    /// The analytics service asks the player before sending (a build with an analytics address).
    bool analyticsAsks = false;
    /// Steers the slider named "Slider" under the lowest ball before every frame (the simulator's ball chaser).
    bool autopilot = false;
    /// Registers the scenes; the game's own by default.
    std::function<void(Engine&)> scenes = {};
};

/// Boots the game's scenes headless on an in-memory store, recording audio,
/// scripted device, advertising and analytics, and a seeded generator; runs
/// whole frames at a fixed 1/60 s step.
class GameHarness
{
public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();

    Engine& engine() { return *engine_; }
    RecordingAudio audio;
    ScriptedDevice device;
    ScriptedAdvertising ads;
    RecordingAnalytics analytics;

    void RunFrames(int n);
    bool autopilot = false;
    void RunFor(double seconds);
    /// Runs until `pred` holds (checked after every frame); false when it never did.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);
    double Time() const { return engine_->clock().time; }

    /// An active object by name (null when none).
    GameObject* Find(const std::string& name) const;
    /// Any object by name, active or not.
    GameObject* FindAny(const std::string& name) const;
    GameObject& Get(const std::string& name) const;
    template <class T> T& Component(const std::string& name) const
    {
        T* c = Get(name).GetComponent<T>();
        if (!c)
            throw std::runtime_error("no such component on " + name);
        return *c;
    }
    template <class T> T* FindComponent() const { return engine_->FindObjectOfType<T>(); }
    std::vector<GameObject*> WithTag(const std::string& tag) const { return engine_->FindGameObjectsWithTag(tag); }
    int Count(const std::string& tag) const { return engine_->CountWithTag(tag); }

    /// Presses a button (or flips a toggle) as a finger would: fails the test
    /// unless the interface's rule says a finger could press it now (shown,
    /// pressable up its parents, nothing drawn over it).
    void Click(const std::string& name);
    bool Pressable(const std::string& name) const;
    void DragSlider(const std::string& name, float value);
    std::string Label(const std::string& name) const;

    int Read(const std::string& key, int fallback = 0) const { return store_->Read(key, fallback); }
    void Write(const std::string& key, int value) { store_->Write(key, value); }
    SaveStore& store() { return *store_; }

    /// Clip names played so far, in order.
    std::vector<std::string> Sounds() const;
    int SoundCount(const std::string& clip) const { return audio.Count(clip); }
    /// Analytics events sent so far (waits for pending dependency checks).
    std::vector<std::string> Events();
    const std::vector<Log::Line>& LogLines() const { return log_; }
    bool Logged(const std::string& text) const;

private:
    BallChaser chaser_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<Engine> engine_;
    std::vector<Log::Line> log_;
    Log::Sink previousSink_;
};
