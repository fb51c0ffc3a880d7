#pragma once
#include "engine/DeviceOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// What the command line asks of a run of the game.
struct AppOptions
{
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string savePath; ///< empty: the default place
    int stage = 0;        ///< 0: start on the title
    std::string scene;    ///< empty: the title (or Play with a stage)
    std::string language; ///< empty: the system's
    bool offline = false;
    int day = 0;                 ///< day of the month the device reports; 0: the local date's
    bool emulateCutOuts = false; ///< the safe area leaves out `insets` (pixels of the window)
    Insets insets;
    bool mute = false;
    std::string fontDir;
    uint64_t seed = 0; ///< 0: a new seed each run

    long frames = 0; ///< 0: run until closed
    std::string screenshot;
    std::vector<std::pair<std::string, long>> presses; ///< button name, frame number (from 1)
    bool fixedStep = false;
    bool autoplay = false; ///< --chase-ball: the paddle steers toward the ball
    bool bot = false;      ///< --autoplay: the bot plays (aims, catches pickups, uses items)
    std::vector<std::pair<std::string, int>> sets;
    bool textCard = false;
    bool stressField = false;
    float fieldScale = 0; ///< the field's internal resolution; 0: chosen to hold the frame budget
    bool frameStats = false;
    std::string adFailure;  ///< "init", "load" or "show": the advertising step that fails; empty: none
    bool verbose = false;   ///< the debug log's information lines reach the console too
    bool saveStored = true; ///< the browser keeps the save folder (false: private mode, no storage)
};

/// What one frame asks of the loop that drives the game.
struct FrameOutcome
{
    bool quit = false;      ///< the run is over: call Close, call Step no more
    bool presented = false; ///< a new picture went to the screen
    /// The present waited for the display's refresh (or is being timed to
    /// find out whether it does): the caller adds no wait of its own.
    bool displayPaced = false;
    /// Seconds during which nothing on screen will change unless an event
    /// arrives (0: the next frame is due at the usual pace). A desktop loop
    /// may wait for events that long; a browser's animation frame just calls
    /// Step again, which then returns at once.
    double idleSeconds = 0;
};

class FrontEnd;

/// One run of the game, driven a frame at a time by the platform's loop:
/// RunApp's paced loop on the desktop, the page's animation frame in a
/// browser. Every call comes from the thread that called Open.
class AppSession
{
public:
    explicit AppSession(const AppOptions& options);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    /// Opens the window, GL, the services and the first scene. On false the
    /// reason has been printed and the run ends with `openFailure()`.
    bool Open();
    /// The exit code of a run that could not open: 2 when the game's data
    /// files cannot be used (checked before any window or save), else 1.
    int openFailure() const;
    /// One frame: the pending events, the engine's frame over the time since
    /// the last one (1/60 s with fixedStep), drawing and presenting. Does not
    /// pace: the caller decides when the next frame is due.
    FrameOutcome Step();
    /// Frame stats, the save flushed, the engine gone. Returns the process
    /// exit code.
    int Close();

#ifdef __EMSCRIPTEN__
    /// The page's test hooks: presses a named button as a tap would (false
    /// when it is not there); the scene, its buttons and the progress as JSON.
    bool PressNamed(const std::string& name);
    std::string DescribeState();
    /// The page was hidden (or is going away) or shown again: the game stands
    /// still and saves, or goes on from where it stood.
    void PageHidden(bool hidden);
    /// The page has written the full CJK faces into the font folder's cjk/.
    void CjkFacesArrived();
#endif

private:
    std::unique_ptr<FrontEnd> frontEnd_;
};

/// Runs the game in a window until it is closed (or for the frames asked),
/// pacing frames to 60 a second. Returns the process exit code.
int RunApp(const AppOptions& options);
