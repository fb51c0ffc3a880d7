// brickfield-sim: the game without a window, at a fixed step.
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    CLI::App app{"brickfield-sim: runs the game headless at a fixed 1/60 s step"};
    uint64_t seed = 1;
    long frames = 600;
    std::string savePath;
    std::string scene = "Play";
    int stage = 1;
    app.add_option("--seed", seed, "seed of the game's random numbers");
    app.add_option("--frames", frames, "frames to run")->check(CLI::NonNegativeNumber);
    app.add_option("--save", savePath, "save file (default: an in-memory store)");
    app.add_option("--scene", scene, "scene to start in");
    app.add_option("--stage", stage, "stage to play when the scene is Play")->check(CLI::Range(0, 51));
    bool verbose = false;
    app.add_flag("--verbose", verbose, "print the game's information lines too");
    CLI11_PARSE(app, argc, argv);
    Log::SetQuiet(!verbose);

    if (std::string problem = CheckGameAssets(); !problem.empty()) {
        std::fprintf(stderr, "brickfield-sim: %s\n", problem.c_str());
        return 2;
    }
    std::unique_ptr<SaveStore> store = savePath.empty() ? SaveStore::InMemory() : SaveStore::Open(savePath);
    if (!store->status().notice.empty())
        Log::Warning(store->status().notice);
    SaveStore::SetCurrent(store.get());

    Engine engine(Platform{}, seed);
    RegisterGameScenes(engine);
    if (!engine.HasScene(scene)) {
        std::fprintf(stderr, "brickfield-sim: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    engine.onSceneLoaded = [&](const std::string&) { store->CommitSoon(); };
    if (scene == SceneNames::Play) {
        store->Write(Keys::StageLevel, stage);
        if (store->Read(Keys::PlayerLife, 0) <= 0)
            store->Write(Keys::PlayerLife, 2);
    }
    engine.LoadSceneNow(scene);

    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
        engine.Frame(Engine::kFixedStep);
        store->EndOfFrame(engine.clock().unscaledTime);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    store->Flush();
    std::printf("{\"scene\":\"%s\",\"frames\":%ld,\"seconds\":%.3f,\"wall_us_per_frame\":%.2f}\n",
                engine.activeScene().c_str(), frames, engine.clock().time, frames ? wall * 1e6 / frames : 0.0);
    return 0;
}
