#include "app/App.h"

#include "app/BrowserPlatform.h"
#include "app/CanvasFit.h"
#include "app/DrawFingerprint.h"
#include "app/FieldLayer.h"
#include "platform/FieldResolution.h"
#include "app/GlApi.h"
#include "platform/LogAnalytics.h"
#include "app/MixerAudio.h"
#include "platform/OfflineAdvertising.h"
#include "app/PngFile.h"
#include "platform/PointerInput.h"
#include "app/SdlDevice.h"
#include "app/ShaderProgram.h"
#include "app/StressField.h"
#include "app/TextCard.h"
#include "app/TextRenderer.h"
#include "app/TextureLibrary.h"
#include "engine/UiLayout.h"
#include "app/UiRenderer.h"
#include "platform/VsyncProbe.h"
#include "app/WorldRenderer.h"
#include "content/Overlays.h"
#include "content/Scenes.h"
#include "engine/Compat.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "store/Keys.h"
#include "sim/lib/Autoplay.h"
#include "sim/lib/StageRun.h"
#include "store/SaveStore.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace {

double Now()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

/// The pixels GL draws into. In the browser the canvas's own size, which the
/// page sets itself (SDL would answer with its window size times its own ratio).
void DrawableSize(SDL_Window* window, int* w, int* h)
{
#ifdef __EMSCRIPTEN__
    (void)window;
    emscripten_get_canvas_element_size("#canvas", w, h);
#else
    SDL_GL_GetDrawableSize(window, w, h);
#endif
}

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run from the bottom; PNG rows from the top.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    return WritePng(path, width, height, flipped.data(), error);
}

/// Seconds of CPU the process has used, user and system, over all threads.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

/// Fingers followed at once; more are ignored until one lifts.
constexpr size_t kMaxFingers = 5;
/// Device pixels per CSS pixel at most in the browser: beyond it the fill rate
/// costs more frame time than the sharper picture is worth.
[[maybe_unused]] constexpr double kMaxPixelRatio = 2.0;

/// The window, its GL context and SDL_ttf, torn down in the right order.
struct Window
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool embedded = true;
    bool swapInterval = false; ///< the driver took a swap interval of 1

    ~Window()
    {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        if (TTF_WasInit())
            TTF_Quit();
        SDL_Quit();
    }

    bool Open(const AppOptions& options, std::string* error)
    {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            *error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
#ifdef __EMSCRIPTEN__
        // The page sizes the canvas to the screen's pixels itself (FitCanvasToPage).
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#else
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
        if (options.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // OpenGL ES 3.0 first (phones, Mesa); desktop GL 3.3 core where ES is missing.
        for (bool es : {true, false}) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                                es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            window = SDL_CreateWindow("Brickfield", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                      options.height, flags);
            if (!window)
                continue;
            context = SDL_GL_CreateContext(window);
            if (context) {
                embedded = es;
                break;
            }
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (!window || !context) {
            *error = std::string("no OpenGL ES 3.0 or OpenGL 3.3 context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window, context);
        std::string missing;
        if (!gl::Load(&missing)) {
            *error = "OpenGL entry point missing: " + missing;
            return false;
        }
        ShaderProgram::SetEmbedded(embedded);
        // Desktop GL sizes points from the shader only when asked; ES always does.
        if (!embedded)
            glEnable(0x8642 /* GL_PROGRAM_POINT_SIZE */);
        // Vsync where there is one; whether it paces is found out from the first frames.
        swapInterval = SDL_GL_SetSwapInterval(1) == 0;
        if (TTF_Init() != 0) {
            *error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        Log::Info(std::string("GL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return true;
    }
};

/// Steers the slider under the lowest falling ball, off-centre by a slow
/// sweep so the ball leaves the paddle at changing angles.
void Autoplay(Engine& engine)
{
    Slider* slider = SteeringSlider(engine);
    if (!slider)
        return;
    GameObject* target = nullptr;
    float best = 1e9f;
    for (GameObject* ball : engine.FindGameObjectsWithTag("ball")) {
        float y = ball->transform().position().y;
        if (const auto* body = ball->GetComponent<RigidBody>(); body && body->velocity().y > 0)
            y += 20; // rising balls can wait
        if (y < best) {
            best = y;
            target = ball;
        }
    }
    if (!target)
        return;
    const float sweep = 0.45f * std::sin(static_cast<float>(engine.clock().unscaledTime) * 0.9f);
    slider->SetValue(target->transform().position().x + sweep);
}

} // namespace

OfflineAdvertising::Config AdConfig(const AppOptions& options)
{
    OfflineAdvertising::Config config;
    OfflineAdvertising::ParseFailure(options.adFailure, config.failure);
    return config;
}

/// The video card's close control, in canvas units.
constexpr float kCloseX = 960, kCloseY = 1790, kCloseRadius = 62;

/// One run of the game: the window and its renderers, the platform
/// services, the engine, and the frame loop. Members are torn down in
/// reverse order, so the engine goes before the services and GL before the
/// window.
class FrontEnd
{
public:
    explicit FrontEnd(const AppOptions& options) : options_(options), ads_(AdConfig(options)) {}
    bool Open();
    int openFailure() const { return openFailure_; }
    FrameOutcome Step();
    int Close();

#ifdef __EMSCRIPTEN__
    bool PressNamed(const std::string& name);
    std::string DescribeState();
    void PageHidden(bool hidden);
    void CjkFacesArrived();
#endif

private:
    void StartScene();
    void HandleEvent(const SDL_Event& ev);
    /// Input, the engine's frame and the store's end of frame.
    void Advance(float dt);
    /// A scripted press of the named button, blocked where a tap on it would be.
    bool PressAsTapped(const std::string& name);
    void Draw(int drawableWidth, int drawableHeight);
    /// The playfield: straight into the canvas, or through the layer when it
    /// is drawn at a lower resolution (the layer is kept while the field
    /// stands still).
    void DrawField(const CanvasViewport& view, Color clear);
    void DrawVideoCard();
    void DrawCutOuts(const CanvasViewport& view);
    /// A tap while a video plays: only its close control answers.
    void TapOnVideo(float x, float y);
    void CanvasPoint(float windowX, float windowY, float& x, float& y) const;
    void PrintFrameStats() const;
    /// Presents the back buffer, timing the first presents to tell whether they wait for the display.
    /// Returns the seconds the frame took to show: to the present's return,
    /// or to its call where presents wait for the display.
    double Present(double frameStart, FrameOutcome& outcome);

    const AppOptions& options_;
    Window window_;
    TextRenderer text_;
    TextureLibrary textures_;
    WorldRenderer world_;
    UiRenderer ui_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<Device> device_;
    SdlDevice* sdlDevice_ = nullptr; ///< the desktop's device, for the back button
    OfflineAdvertising ads_;
    LogAnalytics analytics_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Engine> engine_;
    PointerInput input_;
    UiLayout layout_;

    bool running_ = true;
    bool focused_ = true, minimised_ = false, exposed_ = false;
    bool inFront_ = true; ///< focused and not minimised, as last passed on to the game
    bool fullscreen_ = false;
    int openFailure_ = 1;
    bool keyLeft_ = false, keyRight_ = false;
    bool mouseDown_ = false;
    /// Each finger on the glass steers or presses on its own: one can hold the
    /// slider while another taps a button.
    struct Finger
    {
        SDL_FingerID id;
        PointerInput input;
    };
    std::vector<Finger> fingers_;
    Autoplayer bot_{1};
    SceneObjects botNames_;
    bool pageHidden_ = false;
    MixerAudio* mixer_ = nullptr;
    long frame_ = 0;
    double last_ = 0; ///< when the last frame's time step was taken
    int exitCode_ = 0;
    VsyncProbe vsync_;
    double lastPresent_ = 0;
    long steps_ = 0, lastPresentStep_ = -1;
    uint64_t shownHash_ = 0; ///< of the GL calls that painted the picture on screen
    bool still_ = false;     ///< the last two pictures painted were the same
    bool repaint_ = true;
    FieldLayer layer_;
    FieldResolution resolution_;
    uint64_t layerHash_ = 0; ///< of the field the layer holds
    bool layerValid_ = false;
    bool fieldPainted_ = false; ///< this frame drew the field (its cost steers the resolution)
    // Whole-run figures for --frame-stats, from the end of the first frame.
    double statsStart_ = 0, statsCpuStart_ = 0;
    long presents_ = 0;
    std::vector<double> frameTimes_, updateTimes_, renderTimes_;
};

bool FrontEnd::Open()
{
    if (std::string problem = CheckGameAssets(); !problem.empty()) {
        std::fprintf(stderr, "brickfield: %s\n", problem.c_str());
        openFailure_ = 2;
        return false;
    }
    std::string error;
    if (!window_.Open(options_, &error) || !text_.Open(options_.fontDir, &error)) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return false;
    }
#ifdef __EMSCRIPTEN__
    text_.OnCjkWanted(browser::FetchCjkFaces);
#endif
    textures_.Build(text_);
    if (!world_.Init(textures_, &error) || !ui_.Init(text_, textures_, &error) || !layer_.Init(&error)) {
        std::fprintf(stderr, "brickfield: shaders: %s\n", error.c_str());
        return false;
    }
    fullscreen_ = options_.fullscreen;
    // Measured under llvmpipe: the field at 0.6 costs more CPU per frame than
    // at full size (the copy to the screen), so there is nothing to try.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    resolution_.Fix(options_.fieldScale > 0                       ? options_.fieldScale
                    : FieldResolution::SoftwareRenderer(renderer) ? 1.0f
                                                                  : 0.0f);

#ifdef __EMSCRIPTEN__
    const std::filesystem::path defaultPath = std::filesystem::path(browser::kSaveFolder) / "save.db";
    // A browser that keeps nothing for the page (private mode, storage refused) will not keep a save later either.
    const bool nothingKept = !options_.saveStored && options_.savePath.empty();
#else
    const std::filesystem::path defaultPath = SaveStore::DefaultPath();
    const bool nothingKept = false;
#endif
    store_ = nothingKept
                 ? SaveStore::NotKept()
                 : SaveStore::Open(options_.savePath.empty() ? defaultPath : std::filesystem::path(options_.savePath));
    SaveStore::SetCurrent(store_.get());
#ifdef __EMSCRIPTEN__
    // Commits land in the page's memory; the browser's storage gets a copy after each.
    store_->SetOnCommit(browser::SyncSaveFolder);
#endif
    if (!store_->status().notice.empty())
        Log::Warning("save: " + store_->status().notice);

#ifdef __EMSCRIPTEN__
    device_ = std::make_unique<BrowserDevice>(
        DeviceOverrides{options_.language, options_.offline, options_.day, options_.emulateCutOuts, options_.insets});
#else
    auto sdlDevice =
        std::make_unique<SdlDevice>(window_.window, DeviceOverrides{options_.language, options_.offline, options_.day,
                                                                    options_.emulateCutOuts, options_.insets});
    sdlDevice_ = sdlDevice.get();
    device_ = std::move(sdlDevice);
#endif
    MixerAudio* mixer = nullptr;
    if (!options_.mute) {
        auto m = std::make_unique<MixerAudio>();
        if (m->ok()) {
            mixer = m.get();
            audio_ = std::move(m);
        } else {
            Log::Warning("no audio device: playing without sound");
        }
    }
    if (!audio_)
        audio_ = std::make_unique<NullAudio>();
    const uint64_t seed = options_.seed ? options_.seed : std::random_device{}();
    engine_ = std::make_unique<Engine>(Platform{audio_.get(), device_.get(), &ads_, &analytics_}, seed);
    ads_.SetEngine(engine_.get());
    if (mixer)
        engine_->AddCacheReleaseHook([mixer] { mixer->ReleaseClips(); });
    RegisterGameScenes(*engine_);
    RegisterTextCard(*engine_);
    RegisterStressField(*engine_);
    engine_->onSceneLoaded = [this](const std::string&) {
        SaveStore::Current().CommitSoon();
        botNames_.SceneLoaded();
    };
    bot_ = Autoplayer(seed);
    mixer_ = mixer;
    StartScene();
    if (!window_.swapInterval) {
        vsync_.Refused();
        Log::Info("frames paced by the clock: no swap interval");
    }
    last_ = Now();
    return true;
}

void FrontEnd::StartScene()
{
    if (options_.stage > 0) {
        SaveStore::WriteInt(Keys::StageLevel, options_.stage);
        if (SaveStore::ReadInt(Keys::PlayerLife, 0) == 0)
            SaveStore::WriteInt(Keys::PlayerLife, 2);
        SaveStore::WriteInt(Keys::IsGameClear, 0);
    }
    for (const auto& [key, value] : options_.sets)
        SaveStore::WriteInt(key, value);
    std::string start = options_.textCard      ? kTextCardScene
                        : options_.stressField ? kStressFieldScene
                        : options_.stage > 0   ? SceneNames::Play
                                               : SceneNames::Title;
    if (!options_.scene.empty())
        start = options_.scene;
    engine_->LoadSceneNow(start);
}

void FrontEnd::CanvasPoint(float windowX, float windowY, float& x, float& y) const
{
    int ww, wh, dw, dh;
    SDL_GetWindowSize(window_.window, &ww, &wh);
    DrawableSize(window_.window, &dw, &dh);
    const CanvasViewport v = FitCanvas(dw, dh);
    // Window points to drawable pixels (high-DPI screens differ), then to canvas units from the bottom.
    const float px = windowX * static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    const float py = static_cast<float>(dh) - windowY * static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    x = (px - static_cast<float>(v.x)) / v.Scale();
    y = (py - static_cast<float>(v.y)) / v.Scale();
}

void FrontEnd::HandleEvent(const SDL_Event& ev)
{
    const bool held = ads_.showing(); // a video on screen takes no touches
    float x = 0, y = 0;
    switch (ev.type) {
    case SDL_QUIT:
        running_ = false;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = ev.type == SDL_KEYDOWN;
        const SDL_Scancode sc = ev.key.keysym.scancode;
        // Esc and the back key pause a stage or ask on the title; elsewhere they leave.
        if (down && !ev.key.repeat && (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) &&
            !OnBackKey(*engine_) && (sc == SDL_SCANCODE_ESCAPE || (sdlDevice_ && sdlDevice_->backButtonLeavesApp())))
            running_ = false;
        if (down && sc == SDL_SCANCODE_F11 && !ev.key.repeat) {
            fullscreen_ = !fullscreen_;
            SDL_SetWindowFullscreen(window_.window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (sc == SDL_SCANCODE_LEFT || sc == SDL_SCANCODE_A)
            keyLeft_ = down;
        if (sc == SDL_SCANCODE_RIGHT || sc == SDL_SCANCODE_D)
            keyRight_ = down;
        break;
    }
    // Touch screens also send made-up mouse events; the finger events stand for them.
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
            break;
        if (held) {
            CanvasPoint(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), x, y);
            TapOnVideo(x, y);
            break;
        }
        mouseDown_ = true;
        CanvasPoint(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), x, y);
        input_.Down(x, y, layout_);
        break;
    case SDL_MOUSEWHEEL: {
        if (held || ev.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        CanvasPoint(static_cast<float>(mx), static_cast<float>(my), x, y);
        const float notches = static_cast<float>(ev.wheel.y) * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
        input_.Wheel(x, y, notches, layout_);
        break;
    }
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
            break;
        CanvasPoint(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), x, y);
        input_.Move(x, y, layout_);
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_)
            break;
        mouseDown_ = false;
        CanvasPoint(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), x, y);
        input_.Up(x, y, layout_, *engine_);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww, wh;
        SDL_GetWindowSize(window_.window, &ww, &wh);
        CanvasPoint(ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh), x, y);
        if (ev.type == SDL_FINGERDOWN && held) {
            TapOnVideo(x, y);
            break;
        }
        auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.id == ev.tfinger.fingerId; });
        if (ev.type == SDL_FINGERDOWN && finger == fingers_.end() && !held && fingers_.size() < kMaxFingers) {
            fingers_.push_back({ev.tfinger.fingerId, {}});
            fingers_.back().input.Down(x, y, layout_);
        } else if (finger != fingers_.end()) {
            if (ev.type == SDL_FINGERMOTION) {
                finger->input.Move(x, y, layout_);
            } else if (ev.type == SDL_FINGERUP) {
                PointerInput input = finger->input;
                fingers_.erase(finger);
                input.Up(x, y, layout_, *engine_);
            }
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys and buttons let go elsewhere never tell us: forget what was held.
            focused_ = false;
            keyLeft_ = keyRight_ = false;
            mouseDown_ = false;
            fingers_.clear();
            input_.Cancel();
            SaveStore::Current().CommitSoon();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            SaveStore::Current().CommitSoon();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            exposed_ = true;
            break;
        }
        // A stage left in the background pauses and counts in when it is back;
        // scripted runs keep going whatever the window manager does.
        if (const bool inFront = focused_ && !minimised_; inFront != inFront_ && options_.frames == 0) {
            inFront_ = inFront;
            OnInFront(*engine_, inFront);
        }
        break;
    }
}

bool FrontEnd::PressAsTapped(const std::string& name)
{
    // A finger meets the video card, the pause panel or whatever else is drawn over the button; so does this.
    if (ads_.showing())
        return false;
    UiLayout now;
    now.Build(*engine_);
    return PointerInput::Press(*engine_, now, name.c_str());
}

void FrontEnd::Advance(float dt)
{
    for (const auto& [name, at] : options_.presses)
        if (at == frame_ && !PressAsTapped(name))
            Log::Warning("--press: no shown, pressable button named '" + name + "' on frame " + std::to_string(frame_));
    if (!ads_.showing())
        input_.Scroll(layout_, dt);
    // While the game is held (paused, counting in) the paddle waits where it is.
    if (!ads_.showing() && !engine_->held()) {
        input_.SetSteer((keyRight_ ? 1 : 0) - (keyLeft_ ? 1 : 0));
        input_.Steer(*engine_, dt);
        if (options_.bot)
            ApplyInput(*engine_, botNames_, bot_.Decide(*engine_, botNames_));
        else if (options_.autoplay)
            Autoplay(*engine_);
    }
    ads_.Pump(engine_->clock().unscaledTime + dt);

    const float before = engine_->StepAlpha() * Engine::kFixedStep;
    const bool stepped = !engine_->held() && before + dt * engine_->clock().timeScale >= Engine::kFixedStep - 1e-6f;
    engine_->Frame(dt);
    SaveStore::Current().EndOfFrame(engine_->clock().unscaledTime);
    world_.Track(*engine_, stepped, dt);
}

void FrontEnd::TapOnVideo(float x, float y)
{
    // A generous target: a finger is wider than the drawn cross.
    if (std::hypot(x - kCloseX, y - kCloseY) <= kCloseRadius * 1.5f) {
        Log::Info("ads: video closed early");
        ads_.Close();
    }
}

void FrontEnd::DrawVideoCard()
{
    const float f = static_cast<float>(ads_.Progress());
    const auto t = static_cast<float>(engine_->clock().unscaledTime);
    const Color dark{0.02f, 0.02f, 0.06f, 0.97f}, track{0.2f, 0.2f, 0.3f, 1}, white{1, 1, 1, 1};
    ui_.Panel({0, 0, UiLayout::kCanvasWidth, UiLayout::kCanvasHeight}, 0, dark, dark);
    // The "video": a field of drifting colour with a ball bouncing across it.
    const Rect screen{60, 600, 960, 760};
    const float hue = 0.5f + 0.5f * std::sin(t * 0.8f);
    ui_.Panel(screen, 28, {0.25f + 0.5f * hue, 0.3f, 0.85f - 0.4f * hue, 1}, {0.1f, 0.5f * hue + 0.2f, 0.45f, 1}, 4,
              {1, 1, 1, 0.3f});
    const float bx = screen.x + 80 + (screen.width - 160) * (0.5f + 0.5f * std::sin(t * 2.1f));
    const float by = screen.y + 80 + (screen.height - 160) * std::fabs(std::sin(t * 3.3f));
    ui_.Circle(bx, by, 44, {1, 1, 1, 0.95f});
    const VideoCardTexts texts = VideoCardTextsIn(ChooseTextColumn(*device_).value_or(TextColumn::En));
    ui_.Label({60, 1420, 960, 110}, texts.title, 76, white, TextAlign::Center);
    ui_.Label({60, 480, 960, 90}, texts.hint, 46, {0.8f, 0.84f, 0.95f, 1}, TextAlign::Center);
    // The countdown: whole seconds left, rounded up, in a ring at the top left.
    const int left = static_cast<int>(std::ceil(ads_.SecondsLeft() - 1e-6));
    ui_.Circle(120, kCloseY, kCloseRadius, {1, 1, 1, 0.9f}, 6);
    ui_.Label({60, kCloseY - 60, 120, 120}, std::to_string(left), 64, white, TextAlign::Center);
    ui_.Panel({140, 380, 800, 34}, 17, track, track);
    ui_.Panel({140, 380, 800 * f, 34}, 17, {0.4f, 0.85f, 1, 1}, {0.3f, 0.7f, 0.95f, 1});
    // The close control: closing early forfeits the reward.
    ui_.Circle(kCloseX, kCloseY, kCloseRadius, {0.85f, 0.25f, 0.3f, 0.95f});
    ui_.Label({kCloseX - kCloseRadius, kCloseY - kCloseRadius, 2 * kCloseRadius, 2 * kCloseRadius}, "\u00d7", 96, white,
              TextAlign::Center);
}

void FrontEnd::DrawCutOuts(const CanvasViewport& view)
{
    // What an emulated phone hides: the canvas outside the device's safe area, dark as its bezel.
    const Rect safe = device_->SafeArea();
    if (view.width <= 0 || safe.width <= 0 || safe.height <= 0)
        return;
    const float k = UiLayout::kCanvasWidth / static_cast<float>(view.width);
    const float x0 = safe.x * k, y0 = safe.y * k, x1 = (safe.x + safe.width) * k, y1 = (safe.y + safe.height) * k;
    const float w = UiLayout::kCanvasWidth, h = UiLayout::kCanvasHeight;
    const Color bezel{0, 0, 0, 0.88f};
    for (const Rect& r :
         {Rect{0, 0, w, y0}, Rect{0, y1, w, h - y1}, Rect{0, y0, x0, y1 - y0}, Rect{x1, y0, w - x1, y1 - y0}})
        if (r.width > 0 && r.height > 0)
            ui_.Panel(r, 0, bezel, bezel);
}

void FrontEnd::Draw(int dw, int dh)
{
    const CanvasViewport view = FitCanvas(dw, dh);
    text_.SetLanguage(ChooseTextColumn(*device_));
    layout_.Build(*engine_);
    // Menus lay an opaque backdrop over everything: the field behind it need
    // not be drawn, and the backdrop itself is the clear.
    const int backdrop = layout_.Backdrop();
    const Color clear = backdrop >= 0 ? UiRenderer::BackdropColor(layout_.nodes()[static_cast<size_t>(backdrop)])
                                      : WorldRenderer::kBackdrop;
    // Every clear is a pass over the whole picture in software GL: clear the
    // letterbox bars only when there are any.
    glViewport(0, 0, dw, dh);
    glDisable(GL_SCISSOR_TEST);
    if (view.width != dw || view.height != dh) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    if (backdrop < 0) {
        DrawField(view, clear);
    } else {
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ui_.Begin(view);
    ObjectHandle pressed = input_.pressed();
    for (const Finger& f : fingers_)
        if (pressed.IsNull())
            pressed = f.input.pressed();
    ui_.Draw(layout_, pressed, backdrop);
    if (ads_.showing())
        DrawVideoCard();
    if (options_.emulateCutOuts)
        DrawCutOuts(view);
    ui_.End();
    glDisable(GL_SCISSOR_TEST);
    text_.EndFrame(frame_);
}

void FrontEnd::DrawField(const CanvasViewport& view, Color clear)
{
    const float alpha = std::clamp(engine_->StepAlpha(), 0.0f, 1.0f);
    // On a phone with cut-outs the field moves in with the interface, clear of its rows.
    const Rect at = FieldRect(view.width, view.height, device_->SafeArea(),
                              WorldRenderer::PictureFraction(WorldRenderer::kFrameBottomY),
                              WorldRenderer::PictureFraction(WorldRenderer::kFrameTopY));
    const int fx = view.x + static_cast<int>(at.x), fy = view.y + static_cast<int>(at.y);
    const int fw = static_cast<int>(at.width), fh = static_cast<int>(at.height);
    const bool inset = fw != view.width || fh != view.height;
    resolution_.SetCanvasHeight(fh);
    auto clearTo = [&clear](GLbitfield buffers) {
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(buffers);
    };
    auto straight = [&] {
        clearTo(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (inset)
            glViewport(fx, fy, fw, fh);
        world_.Draw(*engine_, alpha);
        if (inset)
            glViewport(view.x, view.y, view.width, view.height);
    };
    const float scale = resolution_.scale();
    if (scale >= 1) {
        // Straight to the screen, the same calls in a dry pass and a painting
        // one. In software GL a full-screen copy costs about what drawing the
        // field does, and points land a pixel apart in a layer.
        straight();
        layerValid_ = false;
        fieldPainted_ = !DrawFingerprint::Dry();
        return;
    }
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(fw) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(fh) * scale)));
    DrawFingerprint::BeginSection();
    world_.Draw(*engine_, alpha);
    const uint64_t field = DrawFingerprint::EndSection();
    DrawFingerprint::Mix(field);
    DrawFingerprint::Mix(static_cast<uint64_t>(width) << 32 | static_cast<uint64_t>(height));
    if (inset)
        DrawFingerprint::Mix(static_cast<uint64_t>(static_cast<uint32_t>(fx)) << 32 | static_cast<uint32_t>(fy));
    if (DrawFingerprint::Dry())
        return;
    // What follows only the painting pass does: the hashes above stand for it.
    DrawFingerprint::BeginSection(false);
    if (!layerValid_ || field != layerHash_ || width != layer_.width() || height != layer_.height()) {
        glDisable(GL_SCISSOR_TEST);
        layerValid_ = layer_.Begin(width, height);
        if (layerValid_) {
            clearTo(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            world_.Draw(*engine_, alpha);
            layer_.End();
            layerHash_ = field;
            fieldPainted_ = true;
        }
        glViewport(view.x, view.y, view.width, view.height);
        glEnable(GL_SCISSOR_TEST);
    }
    if (layerValid_) {
        if (inset)
            clearTo(GL_COLOR_BUFFER_BIT); // around the field's smaller picture
        layer_.Composite(fx, fy, fw, fh);
    } else {
        // No layer to be had: the field at full size after all.
        straight();
        fieldPainted_ = true;
    }
    DrawFingerprint::EndSection();
}

void FrontEnd::PrintFrameStats() const
{
    int dw, dh;
    DrawableSize(window_.window, &dw, &dh);
    const double seconds = std::max(1e-6, Now() - statsStart_);
    std::printf("frame-stats: over %.1f s: %.3f cores of CPU (user + system), %ld frames presented, %.1f per second\n",
                seconds, (ProcessCpuSeconds() - statsCpuStart_) / seconds, presents_,
                static_cast<double>(presents_) / seconds);
    std::printf("frame-stats: %zu frames at %dx%d: frame median %.2f ms, p99 %.2f ms "
                "(update median %.2f ms, render median %.2f ms, p99 %.2f ms; last frame %d world instances "
                "in %d draw calls)\n",
                frameTimes_.size(), dw, dh, Percentile(frameTimes_, 0.5), Percentile(frameTimes_, 0.99),
                Percentile(updateTimes_, 0.5), Percentile(renderTimes_, 0.5), Percentile(renderTimes_, 0.99),
                world_.lastInstanceCount(), world_.lastDrawCalls());
}

FrameOutcome FrontEnd::Step()
{
    FrameOutcome outcome;
    ++steps_;
    const double frameStart = Now();
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        HandleEvent(ev);
    if (!running_ || engine_->quitRequested()) {
        outcome.quit = true;
        return outcome;
    }
#ifdef __EMSCRIPTEN__
    // A hidden page gets no frames from the browser; one that comes back starts
    // a fresh frame rather than a jump over the time it was away.
    if (pageHidden_) {
        last_ = Now();
        outcome.idleSeconds = 0.1;
        return outcome;
    }
    if (browser::FitCanvasToPage(kMaxPixelRatio))
        repaint_ = true;
#endif
    const bool scripted = options_.frames > 0;
    // A window in the background stands still and resumes where it stood.
    if (!scripted && (!focused_ || minimised_)) {
        if (exposed_ && !minimised_) {
            // Uncovered while in the background: show the frame where it stood.
            int dw, dh;
            DrawableSize(window_.window, &dw, &dh);
            DrawFingerprint::Begin(false);
            Draw(dw, dh);
            DrawFingerprint::End();
            Present(Now(), outcome);
            repaint_ = true;
        }
        exposed_ = false;
        last_ = Now();
        outcome.idleSeconds = 0.1;
        return outcome;
    }
    if (exposed_)
        repaint_ = true; // the window system may have lost what was on screen
    exposed_ = false;
    const double now = Now();
    const float dt = options_.fixedStep ? Engine::kFixedStep : static_cast<float>(std::min(now - last_, 0.25));
    last_ = now;
    ++frame_;

    const double updateStart = Now();
    Advance(dt);
#if !BRICKFIELD_THREADS
    // Work that has a thread natively: the analytics answer and one clip made ahead a frame.
    analytics_.Pump();
    if (mixer_)
        mixer_->MakeQueuedClip();
#endif
    const double updateEnd = Now();
    int dw, dh;
    DrawableSize(window_.window, &dw, &dh);
    const bool lastFrame = scripted && frame_ >= options_.frames;
    const bool screenshot = lastFrame && !options_.screenshot.empty();
    // A still screen is not painted again: a dry pass hashes what this frame
    // would draw, and only a change is painted and presented.
    bool paint = true;
    fieldPainted_ = false;
    if (still_ && !repaint_ && !screenshot) {
        DrawFingerprint::Begin(true);
        Draw(dw, dh);
        paint = DrawFingerprint::End() != shownHash_;
    }
    if (paint) {
        DrawFingerprint::Begin(false);
        Draw(dw, dh);
        const uint64_t hash = DrawFingerprint::End();
        still_ = hash == shownHash_;
        shownHash_ = hash;
        repaint_ = false;
        if (options_.frameStats)
            glFinish(); // software GL draws asynchronously: count the drawing itself
    }
    const double renderEnd = Now();

    if (std::string error; screenshot && !WriteScreenshot(options_.screenshot, dw, dh, error)) {
        std::fprintf(stderr, "brickfield: could not write %s: %s\n", options_.screenshot.c_str(), error.c_str());
        exitCode_ = 1;
    }
    if (paint) {
        const double busy = Present(frameStart, outcome);
        if (fieldPainted_)
            resolution_.Add(busy);
    }
    if (frame_ == 1) {
        statsStart_ = Now();
        statsCpuStart_ = ProcessCpuSeconds();
        presents_ = 0;
    }
    if (options_.frameStats) {
        frameTimes_.push_back((renderEnd - frameStart) * 1000);
        updateTimes_.push_back((updateEnd - updateStart) * 1000);
        renderTimes_.push_back((renderEnd - updateEnd) * 1000);
    }
    outcome.quit = lastFrame;
    return outcome;
}

double FrontEnd::Present(double frameStart, FrameOutcome& outcome)
{
    const bool probing = vsync_.verdict() == VsyncProbe::Verdict::Unknown;
    if (probing)
        glFinish(); // apart from the drawing, only a wait for the display can make the present slow
    const double busy = Now() - frameStart;
    SDL_GL_SwapWindow(window_.window);
    const double now = Now();
    if (probing && lastPresentStep_ == steps_ - 1 &&
        vsync_.Add(busy, now - lastPresent_) == VsyncProbe::Verdict::DoesNotPace)
        SDL_GL_SetSwapInterval(0);
    if (probing && vsync_.verdict() != VsyncProbe::Verdict::Unknown)
        Log::Info(vsync_.verdict() == VsyncProbe::Verdict::Paces ? "frames paced by the display's refresh"
                                                                 : "frames paced by the clock: presents do not wait");
    lastPresent_ = now;
    lastPresentStep_ = steps_;
    ++presents_;
    outcome.presented = true;
    outcome.displayPaced = vsync_.verdict() != VsyncProbe::Verdict::DoesNotPace;
    return vsync_.verdict() == VsyncProbe::Verdict::Paces ? busy : now - frameStart;
}

int FrontEnd::Close()
{
    if (!engine_)
        return 1;
    // A press the run ended before would otherwise go unmentioned.
    for (const auto& [name, at] : options_.presses)
        if (at > frame_)
            Log::Warning("--press: the run ended on frame " + std::to_string(frame_) + ", before frame " +
                         std::to_string(at) + " of the press of '" + name + "'");
    if (options_.frameStats)
        PrintFrameStats();
    if (!SaveStore::Current().Flush() && SaveStore::Current().status().kind != StoreStatus::Kind::InMemory)
        Log::Error("save: the last changes could not be saved");
    engine_.reset();
    SaveStore::SetCurrent(nullptr);
    return exitCode_;
}

#ifdef __EMSCRIPTEN__
bool FrontEnd::PressNamed(const std::string& name)
{
    return engine_ && PressAsTapped(name);
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

std::string FrontEnd::DescribeState()
{
    if (!engine_)
        return "null";
    std::string buttons;
    char slider[96] = "null";
    layout_.Build(*engine_);
    for (const UiNode& n : layout_.nodes()) {
        if (n.object->GetComponent<Slider>() && std::string_view(slider) == "null")
            std::snprintf(slider, sizeof slider, "[%.1f,%.1f,%.1f,%.1f]", static_cast<double>(n.rect.x),
                          static_cast<double>(n.rect.y), static_cast<double>(n.rect.width),
                          static_cast<double>(n.rect.height));
        const auto* button = n.object->GetComponent<Button>();
        if ((!button && !n.object->GetComponent<Toggle>()) || (button && !button->interactable))
            continue;
        buttons += (buttons.empty() ? "" : ",") + Quoted(n.object->name);
    }
    float paddle = 0;
    if (GameObject* player = engine_->Find("Player"))
        paddle = player->transform().position().x;
    // Where the lowest ball is across the field, for a test that steers away from it.
    std::string ball = "null";
    float lowest = 1e9f;
    for (GameObject* b : engine_->FindGameObjectsWithTag("ball"))
        if (b->transform().position().y < lowest) {
            lowest = b->transform().position().y;
            ball = std::to_string(b->transform().position().x);
        }
    // The frame times of the last ten seconds, when they are kept (?frame-stats).
    const size_t recent = std::min<size_t>(frameTimes_.size(), 600);
    const std::vector<double> last(frameTimes_.end() - static_cast<std::ptrdiff_t>(recent), frameTimes_.end());
    int dw = 0, dh = 0;
    DrawableSize(window_.window, &dw, &dh);
    char numbers[400];
    std::snprintf(
        numbers, sizeof numbers,
        "\"paddle\":%.3f,\"clear\":%d,\"stage\":%d,\"cleared\":%d,\"frame\":%ld,\"commits\":%ld,"
        "\"fingers\":%zu,\"held\":%d,\"slider\":%s,\"frame_ms_median\":%.2f,\"frame_ms_p99\":%.2f,\"drawable\":[%d,%d]",
        static_cast<double>(paddle), SaveStore::ReadInt(Keys::IsGameClear, 0), SaveStore::ReadInt(Keys::StageLevel, 0),
        SaveStore::ReadInt(Keys::CLEAR, 0), frame_, store_->CommitCount(), fingers_.size(), engine_->held() ? 1 : 0,
        slider, Percentile(last, 0.5), Percentile(last, 0.99), dw, dh);
    return "{\"scene\":" + Quoted(engine_->activeScene()) + ",\"buttons\":[" + buttons + "]," + numbers +
           ",\"ball\":" + ball + ",\"notice\":" + Quoted(store_->status().notice) + "}";
}

void FrontEnd::PageHidden(bool hidden)
{
    if (hidden == pageHidden_)
        return;
    pageHidden_ = hidden;
    // Whatever is held is let go elsewhere, as on a lost focus.
    keyLeft_ = keyRight_ = mouseDown_ = false;
    fingers_.clear();
    input_.Cancel();
    repaint_ = true;
    if (hidden && store_) {
        store_->CommitSoon();
        // Also when nothing is new: an earlier copy to the browser's storage may have been refused.
        browser::SyncSaveFolder();
    }
    // A stage pauses while the page is hidden and counts in when it is back.
    if (engine_ && inFront_ == hidden) {
        inFront_ = !hidden;
        OnInFront(*engine_, !hidden);
    }
}

void FrontEnd::CjkFacesArrived()
{
    if (text_.ReopenCjk(std::filesystem::path(options_.fontDir) / "cjk"))
        repaint_ = true;
    else
        Log::Warning("the CJK faces that arrived cannot be opened");
}
#endif

AppSession::AppSession(const AppOptions& options) : frontEnd_(std::make_unique<FrontEnd>(options)) {}

AppSession::~AppSession() = default;

bool AppSession::Open()
{
    return frontEnd_->Open();
}

int AppSession::openFailure() const
{
    return frontEnd_->openFailure();
}

FrameOutcome AppSession::Step()
{
    return frontEnd_->Step();
}

int AppSession::Close()
{
    return frontEnd_->Close();
}

#ifdef __EMSCRIPTEN__
bool AppSession::PressNamed(const std::string& name)
{
    return frontEnd_->PressNamed(name);
}

std::string AppSession::DescribeState()
{
    return frontEnd_->DescribeState();
}

void AppSession::PageHidden(bool hidden)
{
    frontEnd_->PageHidden(hidden);
}

void AppSession::CjkFacesArrived()
{
    frontEnd_->CjkFacesArrived();
}
#endif
