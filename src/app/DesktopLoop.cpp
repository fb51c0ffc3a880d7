// The desktop's frame loop: steps the game and paces it to 60 frames a second.
#include "app/App.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

double Now()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

int RunApp(const AppOptions& options)
{
    AppSession session(options);
    if (!session.Open())
        return 1;
    constexpr double kFrameSeconds = 1.0 / 60.0;
    for (;;) {
        const double frameStart = Now();
        const FrameOutcome outcome = session.Step();
        if (outcome.quit)
            break;
        if (outcome.idleSeconds > 0) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(outcome.idleSeconds, 1.0) * 1000));
            continue;
        }
        // Pace to 60 frames a second ourselves: a swap interval may not throttle (Xvfb has no vertical blank).
        if (!options.fixedStep) {
            const double spare = kFrameSeconds - (Now() - frameStart);
            if (spare > 0.002)
                SDL_Delay(static_cast<Uint32>((spare - 0.001) * 1000));
            while (Now() - frameStart < kFrameSeconds) {
            }
        }
    }
    return session.Close();
}
