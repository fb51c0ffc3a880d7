// Plays every stage over several seeds with the real scenes, pressing random
// buttons that are on view and pressable: on the title and the menu between
// stages, and the item panel (or whatever else is up) during play. Built
// with the sanitisers, any report ends the run; the resident memory is read
// at every stage end and must stay flat.
//   brickfield_soak [--seconds N] [--seeds N] [--seed S]
#include "harness/GameHarness.h"

#include "engine/Log.h"
#include "engine/UiLayout.h"
#include "sim/lib/Autoplay.h"
#include "sim/lib/SceneObjects.h"
#include "sim/lib/StageRun.h"
#include "store/Keys.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitiser's runtime (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Bytes the program holds on its heap now; the resident size where the
/// allocator cannot say (it also counts what the allocator keeps for reuse).
double HeapMegabytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    return ResidentMegabytes();
#endif
}

/// The item panel's button and what the panel holds: the presses made during play.
bool InItemPanel(const GameObject* o)
{
    if (o->name == "Item_Button")
        return true;
    for (; o; o = o->parent())
        if (o->name == "Item_Panel")
            return true;
    return false;
}

/// Every button on view that a finger could press now, nothing drawn over it
/// (during play, only the item panel's).
std::vector<Button*> Pressable(Engine& e, bool itemPanelOnly)
{
    UiLayout layout;
    layout.Build(e);
    std::vector<Button*> out;
    for (GameObject* o : e.objects())
        if (!o->isTemplate() && o->activeInHierarchy() && (!itemPanelOnly || InItemPanel(o)))
            if (auto* b = o->GetComponent<Button>(); b && b->onClick && layout.CanPress(*o))
                out.push_back(b);
    return out;
}

struct Counts
{
    long presses = 0;
    long frames = 0;
};

/// Presses `n` random buttons of whatever scene is on, with a few frames between.
void PressAround(GameHarness& game, std::mt19937_64& rng, int n, Counts& c, bool itemPanelOnly = false)
{
    for (int i = 0; i < n; ++i) {
        auto buttons = Pressable(game.engine(), itemPanelOnly);
        if (!buttons.empty()) {
            buttons[rng() % buttons.size()]->Press();
            ++c.presses;
        }
        const int frames = 2 + static_cast<int>(rng() % 40);
        game.RunFrames(frames);
        c.frames += frames;
    }
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 300;
    int seeds = 3;
    uint64_t seed = std::random_device{}();
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--seeds")
            seeds = std::atoi(argv[i + 1]);
        else if (a == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    std::printf("soak: up to %d seeds over the 50 stages, %.0f s at most, seed %" PRIu64 "\n", seeds, seconds, seed);
    std::fflush(stdout);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);

    GameHarness game{{.scene = "title", .seed = seed}};
    // The harness keeps every log line and sound for tests to look at; a soak keeps none.
    Log::SetSink([](LogLevel, std::string_view) {});
    std::mt19937_64 rng(seed);
    Counts counts;
    std::vector<double> memory; // heap after each stage
    double peakResident = 0;
    int stages = 0, clears = 0, overs = 0, left = 0;
    bool outOfTime = false;
    for (int s = 0; s < seeds && !outOfTime; ++s) {
        for (int stage = 1; stage <= 50; ++stage) {
            if (std::chrono::steady_clock::now() > deadline) {
                outOfTime = true;
                break;
            }
            game.engine().LoadSceneNow("title");
            PressAround(game, rng, 6, counts);
            game.engine().LoadSceneNow("menu");
            PressAround(game, rng, 10, counts);

            game.Write(Keys::StageLevel, stage);
            game.Write(Keys::PlayerLife, 2);
            game.Write(Keys::IsGameClear, 0);
            game.engine().LoadSceneNow("Play");
            // The simulator's bot plays: it steers, catches pickups and uses items.
            Autoplayer bot(rng());
            SceneObjects names;
            bool ended = false;
            // A stage ends in a clear, a game over, or a button that left it; four minutes at most (most stages end
            // well before).
            for (int frame = 0; frame < 240 * 60 && !ended; ++frame) {
                if (FrameInput input = bot.Decide(game.engine(), names); !input.empty())
                    ApplyInput(game.engine(), names, input);
                game.RunFrames(1);
                ++counts.frames;
                if (frame % 90 == 45 && rng() % 2 == 0)
                    PressAround(game, rng, 1, counts, true);
                // A player closes the item panel again soon (it holds the stage's time).
                if (frame % 90 == 80)
                    if (GameObject* close = game.Find("Item_Close"))
                        if (auto* b = close->GetComponent<Button>(); b && b->interactable && b->onClick) {
                            b->Press();
                            ++counts.presses;
                        }
                ended = game.engine().activeScene() != "Play" || game.Read(Keys::IsGameClear) == 1 ||
                        game.Read(Keys::IsGameOver) == 1;
            }
            left += game.engine().activeScene() != "Play";
            clears += game.Read(Keys::IsGameClear) == 1;
            overs += game.Read(Keys::IsGameOver) == 1;
            game.RunFor(6); // the end panel's tally
            game.audio.plays.clear();
            game.audio.stops.clear();
            game.analytics.Forget();
            for (auto* calls : {&game.ads.initializeCalls, &game.ads.loads, &game.ads.shows})
                calls->clear();
            ++stages;
            memory.push_back(HeapMegabytes());
            peakResident = std::max(peakResident, ResidentMegabytes());
        }
    }

    double peak = 0;
    for (double m : memory)
        peak = std::max(peak, m);
    // Flat: what the second half of the run adds over the first half's end.
    const double middle = memory.empty() ? 0 : memory[memory.size() / 2];
    const double last = memory.empty() ? 0 : memory.back();
    std::printf("soak: %d stages (%d cleared, %d lost, %d left by a button), %ld presses, %ld frames\n"
                "soak: heap %.2f MB at the first stage end, %.2f MB half way, %.2f MB at the end, peak %.2f MB; "
                "peak resident %.1f MB\n",
                stages, clears, overs, left, counts.presses, counts.frames, memory.empty() ? 0 : memory.front(), middle,
                last, peak, peakResident);
    const double growth = last - middle;
    if (stages >= 20 && growth > 4) {
        std::printf("soak: memory grew %.1f MB over the second half\n", growth);
        return 1;
    }
    return 0;
}
