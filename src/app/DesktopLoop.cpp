// The desktop's frame loop: steps the game and paces it to 60 frames a
// second, asleep between frames.
#include "app/App.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr SteadyClock::duration kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);

/// Sleeps until `t` to the microsecond, where SDL_Delay would round to whole
/// milliseconds (and a 16 ms frame runs at 62.5 fps).
void SleepUntil(SteadyClock::time_point t)
{
#if defined(__linux__)
    // libstdc++'s steady_clock is CLOCK_MONOTONIC: an absolute deadline on it cannot drift.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    timespec at{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
#else
    std::this_thread::sleep_until(t);
#endif
}

/// Sleeps until `t` or until an event arrives; true for an event.
bool WaitForEventUntil(SteadyClock::time_point t)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - SteadyClock::now()).count();
    if (ms >= 1 && SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)))
        return true;
    if (SDL_PollEvent(nullptr))
        return true;
    SleepUntil(t); // the part of a millisecond SDL cannot wait for
    return false;
}

} // namespace

int RunApp(const AppOptions& options)
{
    AppSession session(options);
    if (!session.Open())
        return session.openFailure();
    SteadyClock::time_point due = SteadyClock::now();
    for (;;) {
        const FrameOutcome outcome = session.Step();
        if (outcome.quit)
            break;
        const SteadyClock::time_point now = SteadyClock::now();
        if (outcome.idleSeconds > 0) {
            WaitForEventUntil(now + std::chrono::duration_cast<SteadyClock::duration>(
                                        std::chrono::duration<double>(std::min(outcome.idleSeconds, 1.0))));
            due = SteadyClock::now();
            continue;
        }
        if (options.fixedStep || outcome.displayPaced) {
            due = now;
            continue;
        }
        // Frames fall due on a fixed grid; one that ran late starts a new grid
        // rather than hurrying the next ones.
        due += kFramePeriod;
        if (now > due + kFramePeriod)
            due = now;
        if (outcome.presented)
            SleepUntil(due);
        else if (WaitForEventUntil(due))
            due = SteadyClock::now(); // a touch on a still screen is answered at once
    }
    return session.Close();
}
