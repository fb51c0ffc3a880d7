#pragma once
#include "app/FieldPass.h"
#include "app/FrameStats.h"
#include "app/InputRouter.h"
#include "app/MixerAudio.h"
#include "app/Presenter.h"
#include "app/TextRenderer.h"
#include "app/TextureLibrary.h"
#include "app/UiRenderer.h"
#include "app/VideoCard.h"
#include "app/Window.h"
#include "app/WorldRenderer.h"
#include "content/BuildConfig.h"
#include "engine/DeviceOptions.h"
#include "engine/Engine.h"
#include "engine/UiLayout.h"
#include "platform/AnalyticsSink.h"
#include "platform/LogAnalytics.h"
#include "platform/OfflineAdvertising.h"
#include "platform/PlacementAdvertising.h"
#include "sim/lib/Autoplay.h"
#include "sim/lib/SceneObjects.h"
#include "store/SaveStore.h"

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
    /// Where analytics batches go once the player agrees; empty: nothing leaves the device, nobody is asked.
    std::string analyticsUrl = BuildConfig::kAnalyticsUrl;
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

/// One run of the game, driven a frame at a time by the platform's loop:
/// RunApp's paced loop on the desktop, the page's animation frame in a
/// browser. Every call comes from the thread that called Open. Members are
/// torn down in reverse order, so the engine goes before the services and
/// GL before the window.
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
    int openFailure() const { return openFailure_; }
    /// One frame: the pending events, the engine's frame over the time since
    /// the last one (1/60 s with fixedStep), drawing and presenting. Does not
    /// pace: the caller decides when the next frame is due.
    FrameOutcome Step();
    /// Frame stats, the save flushed, the engine gone. Returns the process
    /// exit code.
    int Close();

    /// A scripted press of the named button, refused (false) where a tap on
    /// it would do nothing: not shown, not pressable, or covered.
    bool PressAsTapped(const std::string& name);
    /// The page was hidden (or is going away) or shown again: the game stands
    /// still and saves, or goes on from where it stood.
    void SetPageHidden(bool hidden);
    /// The full CJK faces are in the font folder's cjk/ (the browser fetched them).
    void CjkFacesArrived();

    /// Null before Open and after Close.
    const Engine* engine() const { return engine_.get(); }
    const SaveStore* store() const { return store_.get(); }
    long frame() const { return frame_; }
    /// The web ad network's ad is on the page and the game holds for it.
    bool adHeld() const { return adHold_; }
    size_t fingers() const { return input_.fingers(); }
    const FrameStats& stats() const { return stats_; }
    void DrawableSize(int* width, int* height) const { window_.DrawableSize(width, height); }

private:
    void StartScene();
    /// With an analytics address: the sink that sends there, in place of the log.
    void OpenAnalytics();
    /// The stage opens its pause overlay when the game goes to the background;
    /// the player resumes from it when back.
    void SetInFront(bool inFront);
    /// Input, the engine's frame and the store's end of frame.
    void Advance(float dt);
    void Draw(int drawableWidth, int drawableHeight);
    /// The coins won on the field, rising from where they were caught.
    void DrawPops(const CanvasViewport& view);
    /// Draws the frame as it stands and presents it (a window uncovered while in the background).
    void ShowStill(FrameOutcome& outcome);
    /// The web ad network shows its ad over the page: the game stands still and is silent.
    void SetAdHold(bool held);
    /// Whether the player hears the game now, as the ad network is told.
    bool SoundHeard() const;

    const AppOptions& options_;
    Window window_;
    TextRenderer text_;
    TextureLibrary textures_;
    WorldRenderer world_;
    UiRenderer ui_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<Device> device_;
    OfflineAdvertising ads_;
    std::unique_ptr<PlacementAdvertising> adNetwork_; ///< the browser's, in a build for a publisher
    LogAnalytics logAnalytics_;                       ///< a run with no analytics address: events go to the log
    std::unique_ptr<AnalyticsSink> sink_;             ///< a run with one
    Analytics* analytics_ = &logAnalytics_;
    std::unique_ptr<AudioBackend> audio_;
    MixerAudio* mixer_ = nullptr;
    std::unique_ptr<Engine> engine_;
    UiLayout layout_;
    VideoCard video_{ads_};
    InputRouter input_{window_, video_, layout_};
    Autoplayer bot_{1};
    SceneObjects botNames_;
    FieldPass field_;
    Presenter presenter_;
    FrameStats stats_;

    int openFailure_ = 1;
    bool inFront_ = true; ///< focused and not minimised, as last passed on to the game
    bool pageHidden_ = false;
    bool adHold_ = false;
    long frame_ = 0;
    double last_ = 0; ///< when the last frame's time step was taken
    int exitCode_ = 0;
    long steps_ = 0;
    uint64_t shownHash_ = 0; ///< of the GL calls that painted the picture on screen
    bool still_ = false;     ///< the screen stands still, or changed only once: dry passes first
    double stillSince_ = 0;  ///< when it last came to stand still
    /// How long a screen stands still before it is looked at less often, and how often then (seconds).
    static constexpr double kStillSettle = 0.5, kStillLook = 0.05;
    bool changedLastFrame_ = false;
    bool repaint_ = true;
    bool firstShown_ = false; ///< the first picture has been presented
};

/// Runs the game in a window until it is closed (or for the frames asked),
/// pacing frames to 60 a second. Returns the process exit code.
int RunApp(const AppOptions& options);
