#include "app/App.h"

#include "app/GlApi.h"
#include "app/LogAnalytics.h"
#include "app/MixerAudio.h"
#include "app/OfflineAdvertising.h"
#include "app/PngFile.h"
#include "app/PointerInput.h"
#include "app/SdlDevice.h"
#include "app/ShaderProgram.h"
#include "app/TextCard.h"
#include "app/TextRenderer.h"
#include "app/TextureLibrary.h"
#include "app/UiLayout.h"
#include "app/UiRenderer.h"
#include "app/WorldRenderer.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace {

double Now()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

CanvasViewport FitCanvas(int drawableWidth, int drawableHeight)
{
    CanvasViewport v;
    v.drawableWidth = drawableWidth;
    v.drawableHeight = drawableHeight;
    const double aspect = UiLayout::kCanvasWidth / UiLayout::kCanvasHeight;
    if (drawableWidth > drawableHeight * aspect) {
        v.height = drawableHeight;
        v.width = static_cast<int>(std::lround(drawableHeight * aspect));
    } else {
        v.width = drawableWidth;
        v.height = static_cast<int>(std::lround(drawableWidth / aspect));
    }
    v.x = (drawableWidth - v.width) / 2;
    v.y = (drawableHeight - v.height) / 2;
    return v;
}

bool WriteScreenshot(const std::string& path, int width, int height)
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
    return WritePng(path, width, height, flipped.data());
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

/// The window, its GL context and SDL_ttf, torn down in the right order.
struct Window
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool embedded = true;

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
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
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
        // Vsync where there is one; the loop paces itself anyway (Xvfb has none).
        SDL_GL_SetSwapInterval(1);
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

int RunApp(const AppOptions& options)
{
    if (std::string problem = CheckGameAssets(); !problem.empty()) {
        std::fprintf(stderr, "brickfield: %s\n", problem.c_str());
        return 1;
    }
    Window win;
    std::string error;
    if (!win.Open(options, &error)) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return 1;
    }

    TextRenderer text;
    if (!text.Open(options.fontDir, &error)) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return 1;
    }
    TextureLibrary textures;
    textures.Build(text);
    WorldRenderer world;
    UiRenderer ui;
    if (!world.Init(textures, &error) || !ui.Init(text, textures, &error)) {
        std::fprintf(stderr, "brickfield: shaders: %s\n", error.c_str());
        return 1;
    }

    std::unique_ptr<SaveStore> store =
        SaveStore::Open(options.savePath.empty() ? SaveStore::DefaultPath() : std::filesystem::path(options.savePath));
    SaveStore::SetCurrent(store.get());
    if (!store->status().notice.empty())
        Log::Warning("save: " + store->status().notice);

    SdlDevice device(win.window, options.language, options.offline);
    OfflineAdvertising ads;
    LogAnalytics analytics;
    std::unique_ptr<AudioBackend> audio;
    MixerAudio* mixer = nullptr;
    if (!options.mute) {
        auto m = std::make_unique<MixerAudio>();
        if (m->ok()) {
            mixer = m.get();
            audio = std::move(m);
        } else {
            Log::Warning("no audio device: playing without sound");
        }
    }
    if (!audio)
        audio = std::make_unique<NullAudio>();
    Platform platform{audio.get(), &device, &ads, &analytics};
    const uint64_t seed = options.seed ? options.seed : std::random_device{}();
    auto engine = std::make_unique<Engine>(platform, seed);
    ads.SetEngine(engine.get());
    if (mixer)
        engine->AddCacheReleaseHook([mixer] { mixer->ReleaseClips(); });
    RegisterGameScenes(*engine);
    RegisterTextCard(*engine);
    engine->onSceneLoaded = [](const std::string&) { SaveStore::Current().CommitSoon(); };

    if (options.stage > 0) {
        SaveStore::WriteInt(Keys::StageLevel, options.stage);
        if (SaveStore::ReadInt(Keys::PlayerLife, 0) == 0)
            SaveStore::WriteInt(Keys::PlayerLife, 2);
        SaveStore::WriteInt(Keys::IsGameClear, 0);
    }
    for (const auto& [key, value] : options.sets)
        SaveStore::WriteInt(key, value);
    std::string start = options.textCard ? kTextCardScene : options.stage > 0 ? SceneNames::Play : SceneNames::Title;
    if (!options.scene.empty()) {
        if (!engine->HasScene(options.scene)) {
            std::fprintf(stderr, "brickfield: no scene named '%s'\n", options.scene.c_str());
            return 2;
        }
        start = options.scene;
    }
    engine->LoadSceneNow(start);

    PointerInput input;
    UiLayout layout;
    const bool scripted = options.frames > 0;
    bool running = true;
    bool focused = true, minimised = false;
    bool fullscreen = options.fullscreen;
    bool keyLeft = false, keyRight = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false, mouseDown = false;
    long frame = 0;
    std::vector<double> frameTimes, updateTimes, renderTimes;
    double last = Now();
    constexpr double kFrameSeconds = 1.0 / 60.0;

    auto canvasPoint = [&](float wx, float wy, float& cx, float& cy) {
        int ww, wh, dw, dh;
        SDL_GetWindowSize(win.window, &ww, &wh);
        SDL_GL_GetDrawableSize(win.window, &dw, &dh);
        const CanvasViewport v = FitCanvas(dw, dh);
        const float px = wx * static_cast<float>(dw) / std::max(1, ww);
        const float py = static_cast<float>(dh) - wy * static_cast<float>(dh) / std::max(1, wh);
        cx = (px - static_cast<float>(v.x)) / v.Scale();
        cy = (py - static_cast<float>(v.y)) / v.Scale();
    };
    auto leave = [&] { running = false; };

    while (running) {
        const double frameStart = Now();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            const bool inputHeld = ads.showing();
            float cx = 0, cy = 0;
            switch (ev.type) {
            case SDL_QUIT:
                leave();
                break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
                    leave();
                else if (ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK && device.backButtonLeavesApp())
                    leave();
                else if (ev.key.keysym.scancode == SDL_SCANCODE_F11 && !ev.key.repeat) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(win.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                [[fallthrough]];
            case SDL_KEYUP: {
                const bool down = ev.type == SDL_KEYDOWN;
                const SDL_Scancode sc = ev.key.keysym.scancode;
                if (sc == SDL_SCANCODE_LEFT || sc == SDL_SCANCODE_A)
                    keyLeft = down;
                if (sc == SDL_SCANCODE_RIGHT || sc == SDL_SCANCODE_D)
                    keyRight = down;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || inputHeld)
                    break;
                mouseDown = true;
                canvasPoint(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), cx, cy);
                input.Down(cx, cy, layout);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown)
                    break;
                canvasPoint(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), cx, cy);
                input.Move(cx, cy, layout);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown)
                    break;
                mouseDown = false;
                canvasPoint(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), cx, cy);
                input.Up(cx, cy, layout, *engine);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww, wh;
                SDL_GetWindowSize(win.window, &ww, &wh);
                canvasPoint(ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh), cx, cy);
                if (ev.type == SDL_FINGERDOWN && !fingerDown && !inputHeld) {
                    fingerDown = true;
                    finger = ev.tfinger.fingerId;
                    input.Down(cx, cy, layout);
                } else if (fingerDown && ev.tfinger.fingerId == finger) {
                    if (ev.type == SDL_FINGERMOTION) {
                        input.Move(cx, cy, layout);
                    } else if (ev.type == SDL_FINGERUP) {
                        fingerDown = false;
                        input.Up(cx, cy, layout, *engine);
                    }
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    SaveStore::Current().CommitSoon();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised = true;
                    SaveStore::Current().CommitSoon();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised = false;
                    break;
                }
                break;
            }
        }
        if (!running)
            break;
        // A window in the background stands still and resumes where it stood.
        if (!scripted && (!focused || minimised)) {
            input.Cancel();
            SDL_WaitEventTimeout(nullptr, 100);
            last = Now();
            continue;
        }

        const double now = Now();
        float dt = options.fixedStep ? Engine::kFixedStep : static_cast<float>(std::min(now - last, 0.25));
        last = now;
        ++frame;

        for (const auto& [name, at] : options.presses)
            if (at == frame && !PointerInput::Press(*engine, name.c_str()))
                Log::Warning("--press: no button named '" + name + "' on frame " + std::to_string(frame));
        if (!ads.showing()) {
            input.SetSteer((keyRight ? 1 : 0) - (keyLeft ? 1 : 0));
            input.Steer(*engine, dt);
            if (options.autoplay)
                Autoplay(*engine);
        }
        ads.Pump(engine->clock().unscaledTime + dt);

        const double updateStart = Now();
        const float before = engine->StepAlpha() * Engine::kFixedStep;
        const bool stepped = before + dt * engine->clock().timeScale >= Engine::kFixedStep - 1e-6f;
        engine->Frame(dt);
        SaveStore::Current().EndOfFrame(engine->clock().unscaledTime);
        world.Track(*engine, stepped, dt);
        const double updateEnd = Now();

        int dw, dh;
        SDL_GL_GetDrawableSize(win.window, &dw, &dh);
        const CanvasViewport view = FitCanvas(dw, dh);
        glViewport(0, 0, dw, dh);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(view.x, view.y, view.width, view.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.x, view.y, view.width, view.height);
        layout.Build(*engine, {0, 0, UiLayout::kCanvasWidth, UiLayout::kCanvasHeight}, engine->clock().unscaledTime);
        // Menus lay an opaque backdrop over everything: the field behind it need not be drawn.
        if (!layout.CoversCanvas())
            world.Draw(*engine, std::clamp(engine->StepAlpha(), 0.0f, 1.0f));
        ui.Begin(view);
        ui.Draw(layout, input.pressed());
        if (ads.showing()) {
            const double shown = engine->clock().unscaledTime - ads.showStarted();
            ui.Panel({0, 0, UiLayout::kCanvasWidth, UiLayout::kCanvasHeight}, 0, {0, 0, 0, 0.85f}, {0, 0, 0, 0.85f});
            ui.Label({90, 900, 900, 140}, "Rewarded video", 72, {1, 1, 1, 1}, TextAlign::Center);
            const float f = std::clamp(static_cast<float>(shown / OfflineAdvertising::kVideoSeconds), 0.0f, 1.0f);
            ui.Panel({190, 820, 700, 30}, 15, {0.2f, 0.2f, 0.3f, 1}, {0.2f, 0.2f, 0.3f, 1});
            ui.Panel({190, 820, 700 * f, 30}, 15, {0.4f, 0.85f, 1, 1}, {0.3f, 0.7f, 0.95f, 1});
        }
        ui.End();
        glDisable(GL_SCISSOR_TEST);
        text.EndFrame(frame);
        if (options.frameStats)
            glFinish();
        const double renderEnd = Now();

        const bool lastFrame = scripted && frame >= options.frames;
        if (lastFrame && !options.screenshot.empty()) {
            if (!WriteScreenshot(options.screenshot, dw, dh)) {
                std::fprintf(stderr, "brickfield: could not write %s\n", options.screenshot.c_str());
                running = false;
            }
        }
        SDL_GL_SwapWindow(win.window);
        if (options.frameStats) {
            frameTimes.push_back((renderEnd - frameStart) * 1000);
            updateTimes.push_back((updateEnd - updateStart) * 1000);
            renderTimes.push_back((renderEnd - updateEnd) * 1000);
        }
        if (lastFrame)
            break;
        if (!options.fixedStep) {
            const double spare = kFrameSeconds - (Now() - frameStart);
            if (spare > 0.002)
                SDL_Delay(static_cast<Uint32>((spare - 0.001) * 1000));
            while (Now() - frameStart < kFrameSeconds)
                ;
        }
    }

    if (options.frameStats) {
        int dw, dh;
        SDL_GL_GetDrawableSize(win.window, &dw, &dh);
        std::printf("frame-stats: %zu frames at %dx%d: frame median %.2f ms, p99 %.2f ms "
                    "(update median %.2f ms, render median %.2f ms, p99 %.2f ms)\n",
                    frameTimes.size(), dw, dh, Percentile(frameTimes, 0.5), Percentile(frameTimes, 0.99),
                    Percentile(updateTimes, 0.5), Percentile(renderTimes, 0.5), Percentile(renderTimes, 0.99));
    }
    SaveStore::Current().Flush();
    engine.reset();
    SaveStore::SetCurrent(nullptr);
    return 0;
}
