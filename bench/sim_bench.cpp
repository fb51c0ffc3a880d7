// The game's own costs: frames of real stages, the Play scene's load, the
// store under play, and a whole autoplayed stage. Per-frame figures time only
// the engine's frame and the store's hand-over (the bot and the benchmark's
// own upkeep run outside the clock), and report the median and the 99th
// percentile, which the goals are stated in.
#include "content/Scenes.h"
#include "enemies/EnemyHP.h"
#include "engine/Engine.h"
#include "play/GameManager.h"
#include "vocab/Tags.h"
#include "sim/lib/Autoplay.h"
#include "sim/lib/SceneObjects.h"
#include "sim/lib/StageRun.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

namespace {

double MicrosSince(WallClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(WallClock::now() - start).count();
}

void Percentiles(benchmark::State& state, std::vector<double>& micros, const char* unit = "us")
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters[std::string("p50_") + unit] = at(0.5);
    state.counters[std::string("p99_") + unit] = at(0.99);
    state.counters[std::string("max_") + unit] = micros.back();
}

/// A game on its own store, started in the Play scene at `stage`.
struct World
{
    std::unique_ptr<SaveStore> store;
    RecordingAnalytics analytics;
    std::unique_ptr<Engine> engine;
    SceneObjects names;
    Autoplayer bot;

    World(int stage, uint64_t seed, std::vector<std::pair<std::string, int>> sets = {},
          std::unique_ptr<SaveStore> own = SaveStore::InMemory())
        : store(std::move(own)), bot(seed)
    {
        SaveStore::SetCurrent(store.get());
        store->Write(Keys::StageLevel, stage);
        store->Write(Keys::PlayerLife, 2);
        store->Write(Keys::IsGameClear, 0);
        for (auto& [k, v] : sets)
            store->Write(k, v);
        engine = std::make_unique<Engine>(Platform{nullptr, nullptr, nullptr, &analytics}, seed);
        RegisterGameScenes(*engine);
        engine->onSceneLoaded = [this](const std::string&) {
            store->CommitSoon();
            names.SceneLoaded();
        };
        engine->LoadSceneNow(SceneNames::Play);
        analytics.Join();
    }
    ~World()
    {
        engine.reset();
        store->Flush();
        SaveStore::SetCurrent(nullptr);
    }

    void Steer() { ApplyInput(*engine, names, bot.Decide(*engine, names)); }
    /// One frame as the simulator runs it; returns its wall-clock microseconds.
    double Frame()
    {
        auto start = WallClock::now();
        engine->Frame(Engine::kFixedStep);
        store->EndOfFrame(engine->clock().unscaledTime);
        return MicrosSince(start);
    }
    void RunFor(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Steer();
            Frame();
        }
    }
    bool Over() const
    {
        return store->Read(Keys::IsGameClear, 0) == 1 || store->Read(Keys::IsGameOver, 0) == 1 ||
               store->Read(Keys::PlayerLife, 0) <= 0;
    }
};

// One frame of stage 1 in play, the bot steering; a stage that ends is started again.
void BM_Stage1Frame(benchmark::State& state)
{
    uint64_t seed = 1;
    auto world = std::make_unique<World>(1, seed);
    world->RunFor(6); // past the countdown: the ball is in play
    std::vector<double> micros;
    for (auto _ : state) {
        world->Steer();
        double us = world->Frame();
        micros.push_back(us);
        state.SetIterationTime(us * 1e-6);
        if (world->Over()) {
            world = std::make_unique<World>(1, ++seed);
            world->RunFor(6);
        }
    }
    Percentiles(state, micros);
}
BENCHMARK(BM_Stage1Frame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The busiest the game gets: stage 50 with its main body shielded by both
// sub-bosses, all three firing, the UFO dropping beams, meteor showers, 50
// balls and a shot series at boost level 10 (four shots a volley, every
// 0.15 s). The enemies are made unbreakable and the balls, the series and the
// paddle's hit points topped up between frames, so the scene stays this busy.
void BM_BusiestFrame(benchmark::State& state)
{
    World world(50, 5, {{Keys::BuLevel, 10}, {Keys::PlayerLife, 1'000'000}});
    world.RunFor(5.5); // the countdown; the fire schedules start on the first frame
    for (GameObject* o : world.engine->objects())
        for (auto& c : o->components())
            if (auto* hp = dynamic_cast<HitPoints*>(c.get()))
                hp->enemyHP = 1 << 28;
    GameManager* gm = world.engine->FindAny(ObjectNames::GameManager)->GetComponent<GameManager>();
    Engine& e = *world.engine;
    auto topUp = [&] {
        for (int n = e.CountWithTag(Tags::Ball); n < 50 && gm->Ball; ++n)
            e.Instantiate(*gm->Ball, {-4.5f + 0.18f * static_cast<float>(n), -2, 0});
        if (world.store->Read(Keys::Bullet, 0) == 0 && world.store->Read(Keys::Bullet_Activ, 0) == 0)
            world.store->Write(Keys::Bullet_Activ, 1);
        world.store->Write(Keys::HP, 1);
    };
    for (int i = 0; i < 600; ++i) { // ten seconds for the showers and beams to fill the field
        topUp();
        world.Steer();
        world.Frame();
    }
    std::vector<double> micros;
    double hazards = 0, shots = 0, bodies = 0;
    for (auto _ : state) {
        topUp();
        world.Steer();
        double us = world.Frame();
        micros.push_back(us);
        state.SetIterationTime(us * 1e-6);
        hazards += e.CountWithTag(Tags::Bullet) + e.CountWithTag(Tags::Meteo) + e.CountWithTag(Tags::UfoBeam);
        shots += e.CountWithTag(Tags::PlayerShot);
        bodies += e.physics().BodyCount();
    }
    Percentiles(state, micros);
    const double n = static_cast<double>(micros.size());
    state.counters["balls"] = e.CountWithTag(Tags::Ball);
    state.counters["enemies"] = e.CountWithTag(Tags::BOSS) + e.CountWithTag(Tags::BossSub) + e.CountWithTag(Tags::UFO);
    state.counters["hazards_avg"] = hazards / n;
    state.counters["shots_avg"] = shots / n;
    state.counters["bodies_avg"] = bodies / n;
}
BENCHMARK(BM_BusiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

// Building the Play scene with all 50 layouts (the layout files are read once
// per process; the first load's figure is reported as cold_ms).
void BM_LoadPlayScene(benchmark::State& state)
{
    auto store = SaveStore::InMemory();
    SaveStore::SetCurrent(store.get());
    store->Write(Keys::StageLevel, 1);
    store->Write(Keys::PlayerLife, 2);
    static double coldMs = [] {
        Engine e;
        RegisterGameScenes(e);
        auto start = WallClock::now();
        e.LoadSceneNow(SceneNames::Play);
        return MicrosSince(start) / 1000;
    }();
    size_t objects = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        auto e = std::make_unique<Engine>();
        RegisterGameScenes(*e);
        auto start = WallClock::now();
        e->LoadSceneNow(SceneNames::Play);
        double us = MicrosSince(start);
        ms.push_back(us / 1000);
        state.SetIterationTime(us * 1e-6);
        objects = e->objects().size();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    Percentiles(state, ms, "ms");
    state.counters["cold_ms"] = coldMs;
    state.counters["objects"] = static_cast<double>(objects);
    SaveStore::SetCurrent(nullptr);
}
BENCHMARK(BM_LoadPlayScene)->UseManualTime()->Unit(benchmark::kMillisecond);

// "NEXT STAGE": the Play scene ends and is built again.
void BM_ReloadPlayScene(benchmark::State& state)
{
    World world(1, 1);
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = WallClock::now();
        world.engine->LoadSceneNow(SceneNames::Play);
        double us = MicrosSince(start);
        ms.push_back(us / 1000);
        state.SetIterationTime(us * 1e-6);
    }
    Percentiles(state, ms, "ms");
}
BENCHMARK(BM_ReloadPlayScene)->UseManualTime()->Unit(benchmark::kMillisecond);

// The store's part of a real frame of play on a save file: the writes the
// stage's objects make, handed to the writer thread at the end of the frame.
// The main thread never waits for a commit; commits counts those that reached the disk.
void BM_StoreHandOverInPlay(benchmark::State& state)
{
    std::string pattern = (fs::temp_directory_path() / "brickfield-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    const fs::path dir = pattern;
    long commits = 0;
    {
        auto world =
            std::make_unique<World>(1, 1, std::vector<std::pair<std::string, int>>{}, SaveStore::Open(dir / "save.db"));
        world->RunFor(6);
        std::vector<double> micros;
        for (auto _ : state) {
            world->Steer();
            world->engine->Frame(Engine::kFixedStep);
            auto start = WallClock::now();
            world->store->EndOfFrame(world->engine->clock().unscaledTime);
            double us = MicrosSince(start);
            micros.push_back(us);
            state.SetIterationTime(us * 1e-6);
            if (world->Over()) {
                state.PauseTiming();
                world->store->Write(Keys::IsGameClear, 0);
                world->store->Write(Keys::IsGameOver, 0);
                world->store->Write(Keys::PlayerLife, 2);
                world->engine->LoadSceneNow(SceneNames::Play);
                world->RunFor(6);
                state.ResumeTiming();
            }
        }
        world->store->Flush();
        commits = world->store->CommitCount();
        Percentiles(state, micros);
    }
    state.counters["commits"] = static_cast<double>(commits);
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreHandOverInPlay)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Stage 1 from the scene load to the end of the clear's tally, played by the
// bot, as `brickfield-sim --stage 1 --autoplay` runs it.
void BM_Stage1Autoplayed(benchmark::State& state)
{
    double simSeconds = 0, wallSeconds = 0, stageTime = 0;
    int clears = 0, runs = 0;
    for (auto _ : state) {
        StageRunOptions o;
        o.stage = 1;
        o.seed = 1 + static_cast<uint64_t>(runs % 4);
        o.autoplay = true;
        auto store = SaveStore::InMemory();
        auto start = WallClock::now();
        StageSummary s = RunStage(o, *store);
        wallSeconds += MicrosSince(start) * 1e-6;
        simSeconds += s.simSeconds;
        stageTime += s.stageTime;
        clears += s.outcome == "clear";
        ++runs;
    }
    state.counters["x_real_time"] = simSeconds / wallSeconds;
    state.counters["sim_s_per_run"] = simSeconds / runs;
    state.counters["clear_rate"] = static_cast<double>(clears) / runs;
}
BENCHMARK(BM_Stage1Autoplayed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
