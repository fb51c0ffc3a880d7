#pragma once
#include "platform/VsyncProbe.h"

struct FrameOutcome;
struct SDL_Window;

/// Presents the back buffer, timing the first presents to tell whether they
/// wait for the display; where they do not, the swap interval is dropped and
/// the caller paces frames by the clock.
class Presenter
{
public:
    /// For a window whose driver refused a swap interval.
    void Refused();
    /// Presents the frame of `step` (the caller's count of Step calls), begun
    /// at `frameStart`, and says in `outcome` whether the display paced it.
    /// Returns the seconds the frame took to show: to the present's return,
    /// or to its call where presents wait for the display.
    double Present(SDL_Window* window, double frameStart, long step, FrameOutcome& outcome);

private:
    VsyncProbe vsync_;
    double lastPresent_ = 0;
    long lastPresentStep_ = -1;
};
