#include "app/Presenter.h"

#include "app/App.h"
#include "app/FrameStats.h"
#include "app/GlApi.h"
#include "engine/Log.h"

#include <SDL2/SDL.h>

void Presenter::Refused()
{
    vsync_.Refused();
    Log::Info("frames paced by the clock: no swap interval");
}

double Presenter::Present(SDL_Window* window, double frameStart, long step, FrameOutcome& outcome)
{
    const bool probing = vsync_.verdict() == VsyncProbe::Verdict::Unknown;
    if (probing)
        glFinish(); // apart from the drawing, only a wait for the display can make the present slow
    const double busy = SecondsNow() - frameStart;
    SDL_GL_SwapWindow(window);
    const double now = SecondsNow();
    if (probing && lastPresentStep_ == step - 1 &&
        vsync_.Add(busy, now - lastPresent_) == VsyncProbe::Verdict::DoesNotPace)
        SDL_GL_SetSwapInterval(0);
    if (probing && vsync_.verdict() != VsyncProbe::Verdict::Unknown)
        Log::Info(vsync_.verdict() == VsyncProbe::Verdict::Paces ? "frames paced by the display's refresh"
                                                                 : "frames paced by the clock: presents do not wait");
    lastPresent_ = now;
    lastPresentStep_ = step;
    outcome.presented = true;
    outcome.displayPaced = vsync_.verdict() != VsyncProbe::Verdict::DoesNotPace;
    return vsync_.verdict() == VsyncProbe::Verdict::Paces ? busy : now - frameStart;
}
