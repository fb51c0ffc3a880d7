/*
 * Steps a fresh engine at a fixed rate on the given store and sums up how the run went. For each
 * frame RunStage takes the input from a replay or, if asked, from the bot, adds the presses the
 * options name, applies it all through ApplyInput and steps the engine. It then watches the balls
 * and reads the store's keys to see whether the stage has ended. Input applied before frame n is
 * recorded under n and replayed under n, so the order of steps in the loop decides whether a
 * replay ends on the same hash.
 */
#include "sim/lib/StageRun.h"

#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/UiLayout.h"
#include "platform/PointerInput.h"
#include "play/GameManager.h"
#include "sim/lib/StateHash.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <unordered_map>

namespace {

/// Below the paddle's underside a ball can only go on down to the bottom wall.
constexpr float kLostBelow = -5.8f;
/// The stage-clear tally pays its coins 4 s after the clear and shows its buttons at 5 s.
constexpr double kTallySeconds = 8;

/// A press as a finger's: made only when the layout says one could press it now.
bool Press(Engine& engine, SceneObjects& names, const std::string& name)
{
    // A missing and an inactive object look alike here, and both count as a refused press.
    GameObject* o = names.Active(engine, name);
    if (!o)
        return false;
    // Built afresh: the press before this one may have opened or closed a panel.
    UiLayout layout;
    layout.Build(engine);
    // A second press in the same frame finds the button and is ignored by it, as a second finger's is.
    return PointerInput::Press(layout, *o);
}

// Takes the value at the lower rank, without interpolating: for 10 values and q = 0.99, 0.99 * 9 =
// 8.91 becomes index 8, the ninth smallest. It reorders `v`, so frame order is lost after the
// first call.
double Percentile(std::vector<float>& v, double q)
{
    if (v.empty())
        return 0;
    size_t k = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

/// Counts the balls that went out past the paddle, by watching each one's last place.
class BallWatch
{
public:
    // Call once after every engine frame, since it compares the balls of this call with those of
    // the last.
    void Look(Engine& engine)
    {
        seen_.clear();
        for (GameObject* o : engine.FindGameObjectsWithTag(Tags::Ball))
            seen_.push_back({o->handle(), o->transform().position().y});
        // A ball last seen at -6.1 and now gone was lost; one that vanished at 2 was removed for
        // some other reason and is not counted.
        for (auto& [handle, y] : last_)
            if (y < kLostBelow && !Has(handle))
                ++lost;
        // Swapping keeps the storage of both lists, so later frames seldom allocate.
        last_.swap(seen_);
    }
    int lost = 0;

private:
    bool Has(ObjectHandle h) const
    {
        for (auto& s : seen_)
            if (s.first == h)
                return true;
        return false;
    }
    std::vector<std::pair<ObjectHandle, float>> last_, seen_;
};

} // namespace

int ApplyInput(Engine& engine, SceneObjects& names, const FrameInput& input, std::vector<size_t>* refused)
{
    int count = 0;
    // The slider moves before any press. If there is no active slider the value is dropped without
    // counting as refused.
    if (input.slider)
        if (GameObject* o = names.Active(engine, "Slider"))
            if (auto* s = o->GetComponent<Slider>())
                s->SetValue(*input.slider);
    // A refused press does not stop the ones after it. Its index is handed back so the caller can
    // tell whose press it was.
    for (size_t i = 0; i < input.presses.size(); ++i)
        if (!Press(engine, names, input.presses[i])) {
            ++count;
            if (refused)
                refused->push_back(i);
        }
    return count;
}

std::string StageSummary::ToJson() const
{
    char buf[640];
    int n = std::snprintf(buf, sizeof buf,
                          "{\"stage\":%d,\"seed\":%" PRIu64 ",\"outcome\":\"%s\",\"stage_time\":%.3f,\"lives\":%d,"
                          "\"coins\":%d,\"coins_earned\":%d,\"blocks_left\":%d,\"balls_lost\":%d,\"frames\":%ld,"
                          "\"sim_seconds\":%.3f,\"frame_us_median\":%.2f,\"frame_us_p99\":%.2f,\"frame_us_mean\":%.2f,"
                          "\"speedup\":%.0f,\"hash\":\"%016" PRIx64 "\"",
                          stage, seed, outcome.c_str(), stageTime, lives, coins, coinsEarned, blocksLeft, ballsLost,
                          frames, simSeconds, frameMicrosMedian, frameMicrosP99, frameMicrosMean,
                          wallSeconds > 0 ? simSeconds / wallSeconds : 0.0, finalHash);
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
    // failure; the clamp keeps the copy within 0 to 639 characters. The closing brace is left for
    // the end because optional fields may follow.
    std::string out(buf, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
    if (refusedPresses)
        out += ",\"refused_presses\":" + std::to_string(refusedPresses);
    if (hashChecked)
        out += std::string(",\"hash_matches_recording\":") + (hashMatched ? "true" : "false");
    return out + "}";
}

StageSummary RunStage(const StageRunOptions& options, SaveStore& store)
{
    // A replay overrides the stage, seed, scene and store values of the options; the device,
    // presses, advertising and callbacks still come from the options. `scene` and `sets` are
    // references, so their source must stay unchanged during the run.
    const RunRecording* replay = options.replay;
    const int stage = replay ? replay->stage : options.stage;
    const uint64_t seed = replay ? replay->seed : options.seed;
    const std::string& scene = replay ? replay->scene : options.scene;
    const auto& sets = replay ? replay->sets : options.sets;

    // Code that asks for SaveStore::Current() during the run gets this store; the earlier one is
    // put back at the end.
    SaveStore* previousStore = &SaveStore::Current();
    SaveStore::SetCurrent(&store);
    // A stage starts as the stage list starts it; other scenes (the menu after
    // a clear) go on from the store as the last run left it.
    if (scene == SceneNames::Play) {
        store.Write(Keys::StageLevel, stage);
        store.Write(Keys::PlayerLife, 2);
        store.Write(Keys::IsGameClear, 0);
        store.Write(Keys::IsGameOver, 0);
    }
    // Written after the start keys so that they can override them: a set of Keys::PlayerLife to 5
    // beats the 2 above.
    for (auto& [key, value] : sets)
        store.Write(key, value);
    // Read after the sets, so coins given to the run do not count as earned: a start of 100 and an
    // end of 130 give 30.
    const int coinsAtStart = store.Read(Keys::Coin, 0);

    if (options.record) {
        *options.record = RunRecording{};
        options.record->stage = stage;
        options.record->seed = seed;
        options.record->scene = scene;
        options.record->sets = sets;
    }

    RecordingAnalytics analytics;
    StageSummary summary;
    summary.stage = stage;
    summary.seed = seed;
    auto wallStart = std::chrono::steady_clock::now();
    {
        // The device and the analytics are declared before the engine that gets their addresses,
        // so they outlive it.
        ScriptedDevice device;
        if (!options.device.language.empty())
            device.language = options.device.language;
        device.internet = !options.device.offline;
        if (options.device.day > 0)
            device.dayOfMonth = options.device.day;
        if (options.device.emulateCutOuts)
            device.safeArea = SafeAreaWithin(device.width, device.height, options.device.insets);
        Engine engine(Platform{nullptr, &device, options.ads, &analytics}, seed);
        RegisterGameScenes(engine, BuildWebAddresses(), false);
        SceneObjects names;
        // Set before the first load so that this load is covered too. Without the SceneLoaded
        // call, names missed in one scene would stay missing in the next.
        engine.onSceneLoaded = [&store, &names](const std::string&) {
            store.CommitSoon();
            names.SceneLoaded();
        };
        engine.LoadSceneNow(scene);
        // The analytics check answers on a worker thread; a run must not depend on when.
        analytics.Join();
        if (options.onStart)
            options.onStart(engine);

        Autoplayer bot(seed, options.bot);
        BallWatch balls;
        std::vector<float> micros;
        // Most stages end well before their limit; the vector grows past this if needed.
        micros.reserve(std::min<size_t>(static_cast<size_t>(std::clamp(options.maxSeconds, 0.0, 600.0) * 60), 36000) +
                       600);
        // Seconds become frames at 60 a second, rounded to the nearest: 2.51 s is 150.6 frames and
        // gives 151. A replay whose length is unknown (0) falls back to this limit.
        const long maxFrames =
            replay && replay->endFrame > 0 ? replay->endFrame : static_cast<long>(options.maxSeconds * 60 + 0.5);
        // Negative until the stage is cleared; afterwards the engine time of the clear.
        double clearedAt = -1;
        float clearTime = 0;
        std::string outcome;
        long frame = 0;
        while (frame < maxFrames) {
            ++frame;
            FrameInput input;
            // A replay wins over autoplay. With neither, the frame has just the presses from the
            // options.
            if (replay) {
                if (const FrameInput* recorded = replay->At(frame))
                    input = *recorded;
            } else if (options.autoplay) {
                input = bot.Decide(engine, names);
            }
            // Marks where the replay's or bot's presses end. With two of those, a press from the
            // options lands at index 2, and only refusals from there on are warned about.
            const size_t scripted = input.presses.size();
            for (const auto& [name, at] : options.presses)
                if (at == frame)
                    input.presses.push_back(name);
            if (!input.empty()) {
                // Each press is judged in its turn, after the ones before it acted; a refused one does nothing.
                std::vector<size_t> refused;
                summary.refusedPresses += ApplyInput(engine, names, input, &refused);
                for (size_t i : refused)
                    if (i >= scripted)
                        Log::Warning("--press: no shown, pressable button named '" + Echoed(input.presses[i]) +
                                     "' on frame " + std::to_string(frame));
                // Refused presses and those from the options are recorded too, so a replay needs
                // no `presses` of its own to repeat the run.
                if (options.record)
                    options.record->frames.emplace(frame, input);
            }

            if (options.beforeFrame)
                options.beforeFrame(engine, engine.clock().unscaledTime + Engine::kFixedStep);
            // The timing covers the engine frame and the store's end of frame; input, hashing and
            // the checks below stay out of it.
            auto t0 = std::chrono::steady_clock::now();
            engine.Frame(Engine::kFixedStep);
            store.EndOfFrame(engine.clock().unscaledTime);
            micros.push_back(std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - t0).count());

            // The hash walks the scene's objects, so it is computed per frame only when someone
            // listens.
            if (options.onFrame)
                options.onFrame(frame, FrameStateHash(engine, store));
            balls.Look(engine);

            // A replay runs to the recorded end; the stage's end is only noted on the way.
            const bool stopAtEnd = !replay && !options.allFrames;
            // Once cleared, the outcome is settled: this branch always leaves or continues, so a
            // later game over cannot replace it.
            if (clearedAt >= 0) {
                // Let the tally pay out, then stop.
                if (stopAtEnd && (names.Active(engine, "Con_Button") || engine.activeScene() != SceneNames::Play ||
                                  engine.clock().time - clearedAt > kTallySeconds))
                    break;
                continue;
            }
            // The first outcome stands, and the keys are not consulted while another scene is
            // active.
            if (engine.activeScene() != SceneNames::Play || !outcome.empty())
                continue;
            // Tested before the game over, so a frame that sets both counts as a clear.
            if (store.Read(Keys::IsGameClear, 0) == 1) {
                outcome = "clear";
                clearedAt = engine.clock().time;
                // The timer is copied now because the scene, and its manager, may be gone by the
                // time the summary is filled in.
                if (GameObject* gm = names.Active(engine, ObjectNames::GameManager))
                    if (auto* m = gm->GetComponent<GameManager>())
                        clearTime = m->second;
                continue;
            }
            // Having no lives left is not enough without the panel, unless the store already says
            // the game is over.
            bool panelShown = names.Active(engine, "GOPanel") != nullptr;
            if (store.Read(Keys::IsGameOver, 0) == 1 || (store.Read(Keys::PlayerLife, 0) <= 0 && panelShown)) {
                outcome = "gameover";
                if (stopAtEnd)
                    break;
            }
        }

        if (options.onEnd)
            options.onEnd(engine);
        GameManager* manager = nullptr;
        if (GameObject* gm = engine.FindAny(ObjectNames::GameManager))
            manager = gm->GetComponent<GameManager>();
        if (outcome.empty())
            outcome = "timeout";
        summary.outcome = outcome;
        // A clear uses the timer copied at that moment, other outcomes the manager's timer as it
        // stands now, or 0 if no manager is left.
        summary.stageTime = outcome == "clear" && clearedAt >= 0 ? clearTime : manager ? manager->second : 0;
        summary.frames = frame;
        summary.simSeconds = engine.clock().time;
        double total = 0;
        for (float us : micros)
            total += us;
        summary.frameMicrosMean = micros.empty() ? 0 : total / static_cast<double>(micros.size());
        summary.frameMicrosMedian = Percentile(micros, 0.5);
        summary.frameMicrosP99 = Percentile(micros, 0.99);
        summary.ballsLost = balls.lost;
        if (GameObject* layout = engine.FindAny("Blocks_level" + std::to_string(stage)))
            summary.blocksLeft = layout->childCount();
        // Taken after onEnd, so any state that callback changes goes into the hash and into the
        // comparison with the recording.
        summary.finalHash = FrameStateHash(engine, store);
        if (replay && replay->endHash) {
            summary.hashChecked = true;
            summary.hashMatched = *replay->endHash == summary.finalHash;
        }
        if (options.record) {
            // The frames really played, tally included, so a replay stops at the very frame this
            // hash belongs to.
            options.record->endFrame = frame;
            options.record->endHash = summary.finalHash;
        }
    }
    // The engine is already gone here, so its teardown is part of the wall time.
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary.lives = store.Read(Keys::PlayerLife, 0);
    summary.coins = store.Read(Keys::Coin, 0);
    // Negative when the run spent more than it earned.
    summary.coinsEarned = summary.coins - coinsAtStart;
    SaveStore::SetCurrent(previousStore);
    return summary;
}
