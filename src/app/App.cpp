#include "app/App.h"

#include "app/CanvasFit.h"
#include "app/SidewaysHint.h"
#include "app/CutOuts.h"
#include "app/DrawFingerprint.h"
#include "app/GlApi.h"
#include "app/PlatformPart.h"
#include "app/PngFile.h"
#include "app/StressField.h"
#include "app/TextCard.h"
#include "content/Overlays.h"
#include "content/Scenes.h"
#include "engine/Compat.h"
#include "engine/Log.h"
#include "services/VolumeSlider.h"
#include "sim/lib/StageRun.h"
#include "store/Keys.h"
#include "vocab/TextLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

namespace {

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

OfflineAdvertising::Config AdConfig(const AppOptions& options)
{
    OfflineAdvertising::Config config;
    OfflineAdvertising::ParseFailure(options.adFailure, config.failure);
    return config;
}

/// The language analytics events carry: the one the game shows its texts in,
/// or the device's own where the game offers none of it.
std::string AnalyticsLanguage(const Device& device)
{
    static constexpr const char* kCodes[] = {"ja", "en", "ru", "zh", "ko", "es", "ar", "pt"};
    const auto column = ChooseTextColumn(device);
    if (column && *column != TextColumn::Other)
        return kCodes[static_cast<size_t>(*column)];
    std::string code;
    for (char c : device.Language()) {
        if (!std::isalpha(static_cast<unsigned char>(c)) || code.size() == 8)
            break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code.empty() ? "other" : code;
}

bool IsPlayerInput(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return true;
    default:
        return false;
    }
}

/// The game's chase option is the bot at its plainest: it follows the ball and nothing else.
AutoplayOptions BotStyle(const AppOptions& options)
{
    AutoplayOptions style;
    style.chaseOnly = !options.bot && options.autoplay;
    return style;
}

} // namespace

AppSession::AppSession(const AppOptions& options)
    : options_(options), ads_(AdConfig(options)), stats_(options.frameStats)
{
}

AppSession::~AppSession() = default;

bool AppSession::Open()
{
    if (std::string problem = CheckGameAssets(PlatformPart::StartAssetCheck()); !problem.empty()) {
        std::fprintf(stderr, "brickfield: %s\n", problem.c_str());
        openFailure_ = 2;
        return false;
    }
    std::string error;
    if (!window_.Open(options_, &error)) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return false;
    }
    PlatformPart::Mark("window open");
    if (!text_.Open(options_.fontDir, &error)) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return false;
    }
    PlatformPart::Mark("fonts open");
    text_.OnCjkWanted(PlatformPart::FetchCjkFaces);
    textures_.Build(text_);
    PlatformPart::Mark("pictures painted");
    if (!world_.Init(textures_, &error) || !ui_.Init(text_, textures_, &error) || !field_.Init(&error)) {
        std::fprintf(stderr, "brickfield: shaders: %s\n", error.c_str());
        return false;
    }
    PlatformPart::Mark("shaders built");
    field_.ChooseResolution(options_.fieldScale, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    store_ = PlatformPart::OpenSave(options_);
    SaveStore::SetCurrent(store_.get());
    PlatformPart::Mark("save open");
    if (!store_->status().notice.empty())
        Log::Warning("save: " + store_->status().notice);
    device_ =
        PlatformPart::MakeDevice(window_.window, DeviceOverrides{options_.language, options_.offline, options_.day,
                                                                 options_.emulateCutOuts, options_.insets});
    if (!options_.mute) {
        auto m = std::make_unique<MixerAudio>();
        if (m->ok()) {
            mixer_ = m.get();
            audio_ = std::move(m);
        } else {
            Log::Warning("no audio device: playing without sound");
        }
    }
    if (!audio_)
        audio_ = std::make_unique<NullAudio>();
    PlatformPart::Mark("audio open");
    OpenAnalytics();
    const uint64_t seed = options_.seed ? options_.seed : std::random_device{}();
    adNetwork_ = PlatformPart::MakeAdNetwork([this] { return SoundHeard(); });
    Advertising* ads = adNetwork_ ? static_cast<Advertising*>(adNetwork_.get()) : &ads_;
    engine_ = std::make_unique<Engine>(Platform{audio_.get(), device_.get(), ads, analytics_}, seed);
    ads_.SetEngine(engine_.get());
    if (adNetwork_) {
        adNetwork_->SetEngine(engine_.get());
        adNetwork_->SetOnHold([this](bool held) { SetAdHold(held); });
    }
    if (mixer_)
        engine_->AddCacheReleaseHook([mixer = mixer_] { mixer->ReleaseClips(); });
    RegisterGameScenes(*engine_);
    RegisterTextCard(*engine_);
    RegisterStressField(*engine_);
    engine_->onSceneLoaded = [this](const std::string&) {
        SaveStore::Current().CommitSoon();
        botNames_.SceneLoaded();
    };
    bot_ = Autoplayer(seed, BotStyle(options_));
    input_.onWindowEvent = [this](bool inFront) {
        // Scripted runs keep going whatever the window manager does.
        if (options_.frames == 0)
            SetInFront(inFront);
    };
    StartScene();
    PlatformPart::Mark("title built");
    if (!window_.swapInterval)
        presenter_.Refused();
    last_ = SecondsNow();
    return true;
}

void AppSession::OpenAnalytics()
{
    if (options_.analyticsUrl.empty())
        return;
    AnalyticsSinkOptions config;
    config.endpoint = options_.analyticsUrl;
    config.version = BuildConfig::kVersion;
    // A save held by another game, or none at all, keeps no queue beside it either.
    const StoreStatus::Kind kind = store_->status().kind;
    std::unique_ptr<AnalyticsStorage> kept;
    if (kind != StoreStatus::Kind::InMemory && kind != StoreStatus::Kind::InUse)
        kept = PlatformPart::AnalyticsStorageBeside(options_);
    sink_ = std::make_unique<AnalyticsSink>(std::move(config),
                                            PlatformPart::AnalyticsTransportTo(options_.analyticsUrl), std::move(kept));
    analytics_ = sink_.get();
    Log::Info("analytics: events go to " + options_.analyticsUrl + " if the player agrees");
}

void AppSession::StartScene()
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

void AppSession::SetInFront(bool inFront)
{
    if (inFront == inFront_ || !engine_)
        return;
    inFront_ = inFront;
    // The device itself stops: nothing is heard from a game that is not in front.
    if (mixer_)
        mixer_->SetPaused(!inFront || adHold_);
    OnInFront(*engine_, inFront);
}

void AppSession::SetAdHold(bool held)
{
    adHold_ = held;
    Log::Info(held ? "ads: the game holds for the ad" : "ads: the ad is over, the game goes on");
    // At once, inside the network's call: its ad starts as soon as the call returns.
    if (mixer_)
        mixer_->SetPaused(held || !inFront_);
    input_.LetGo();
    last_ = SecondsNow();
    repaint_ = true;
}

bool AppSession::SoundHeard() const
{
    return mixer_ && (VolumeSlider::Stored(AudioGroup::Music) > 0 || VolumeSlider::Stored(AudioGroup::Effects) > 0);
}

void AppSession::CjkFacesArrived()
{
    if (text_.ReopenCjk(std::filesystem::path(options_.fontDir) / "cjk"))
        repaint_ = true;
    else
        Log::Warning("the CJK faces that arrived cannot be opened");
}

void AppSession::SetPageHidden(bool hidden)
{
    if (hidden == pageHidden_)
        return;
    pageHidden_ = hidden;
    // Whatever is held is let go elsewhere, as on a lost focus.
    input_.LetGo();
    repaint_ = true;
    if (hidden && sink_)
        sink_->Leaving();
    if (hidden && store_) {
        store_->CommitSoon();
        // Also when nothing is new: an earlier copy to the platform's storage may have been refused.
        PlatformPart::KeepSave();
    }
    SetInFront(!hidden);
}

bool AppSession::PressAsTapped(const std::string& name)
{
    // A finger meets the video card, the pause panel or whatever else is drawn over the button; so does this.
    if (!engine_ || video_.showing() || adHold_)
        return false;
    UiLayout now;
    now.Build(*engine_);
    return PointerInput::Press(*engine_, now, name.c_str());
}

void AppSession::Advance(float dt)
{
    for (const auto& [name, at] : options_.presses)
        if (at == frame_ && !PressAsTapped(name))
            Log::Warning("--press: no shown, pressable button named '" + name + "' on frame " + std::to_string(frame_));
    if (!video_.showing())
        input_.Scroll(dt);
    // While the game is held (paused, counting in) the paddle waits where it is.
    if (!video_.showing() && !engine_->held()) {
        input_.Steer(*engine_, dt);
        // The ball-chaser waits while the game's clock stands (an item panel open): its pictures stay still.
        if (options_.bot || (options_.autoplay && engine_->clock().timeScale > 0))
            ApplyInput(*engine_, botNames_, bot_.Decide(*engine_, botNames_));
    }
    ads_.Pump(engine_->clock().unscaledTime + dt);
    if (adNetwork_)
        adNetwork_->Pump(engine_->clock().unscaledTime + dt);

    const float before = engine_->StepAlpha() * Engine::kFixedStep;
    const bool stepped = !engine_->held() && before + dt * engine_->clock().timeScale >= Engine::kFixedStep - 1e-6f;
    engine_->Frame(dt);
    SaveStore::Current().EndOfFrame(engine_->clock().unscaledTime);
    world_.AllowShake(SaveStore::ReadInt(Keys::ScreenShake, 1) == 1);
    world_.Track(*engine_, stepped, dt);
}

void AppSession::Draw(int dw, int dh)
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
        field_.Draw(*engine_, world_, view, device_->SafeArea(), clear);
    } else {
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ui_.Begin(view);
    if (backdrop < 0)
        DrawPops(view);
    ui_.Draw(layout_, input_.pressed(), backdrop);
    if (video_.showing())
        video_.Draw(ui_, *engine_, *device_);
    if (options_.emulateCutOuts)
        DrawCutOuts(ui_, view, device_->SafeArea());
    ui_.End();
    glDisable(GL_SCISSOR_TEST);
    // Held sideways the game stays upright and playable in the middle; the bar beside it says how to hold it.
    if (SidewaysHintBox(view)) {
        ui_.Begin(view);
        DrawSidewaysHint(ui_, view, TurnUprightTextIn(ChooseTextColumn(*device_).value_or(TextColumn::En)));
        ui_.End();
    }
    text_.EndFrame(frame_);
}

void AppSession::DrawPops(const CanvasViewport& view)
{
    const auto& pops = world_.effects().pops();
    if (pops.empty())
        return;
    const Rect field = FieldRect(view.width, view.height, device_->SafeArea(),
                                 WorldRenderer::PictureFraction(WorldRenderer::kFrameBottomY),
                                 WorldRenderer::PictureFraction(WorldRenderer::kFrameTopY));
    const float s = view.Scale();
    for (const auto& pop : pops) {
        const float age = FieldEffects::PopAge(pop, world_.now());
        if (age < 0 || age > 1)
            continue;
        const glm::vec4 clip = world_.viewProjection() * glm::vec4(pop.at.x, pop.at.y, pop.at.z, 1);
        if (clip.w <= 0)
            continue;
        const float cx = (field.x + (clip.x / clip.w * 0.5f + 0.5f) * field.width) / s;
        const float cy = (field.y + (clip.y / clip.w * 0.5f + 0.5f) * field.height) / s + 40 + age * 110;
        // Pops in a little larger, then settles and fades as it rises.
        const float grow = age < 0.15f ? 0.7f + 2 * age : 1.0f;
        ui_.Label({cx - 160, cy - 45, 320, 90}, pop.text, 56, {1, 0.88f, 0.3f, 1 - age * age}, TextAlign::Center, grow);
    }
}

void AppSession::ShowStill(FrameOutcome& outcome)
{
    int dw, dh;
    window_.DrawableSize(&dw, &dh);
    DrawFingerprint::Begin(false);
    Draw(dw, dh);
    DrawFingerprint::End();
    presenter_.Present(window_.window, SecondsNow(), steps_, outcome);
    stats_.Presented();
    repaint_ = true;
}

FrameOutcome AppSession::Step()
{
    FrameOutcome outcome;
    ++steps_;
    const double frameStart = SecondsNow();
    SDL_Event ev;
    int events = 0;
    while (SDL_PollEvent(&ev)) {
        ++events;
        if (!adHold_ || !IsPlayerInput(ev)) // the ad covers the game: its taps are the ad's
            input_.Handle(ev, *engine_, *device_);
    }
    if (input_.quitAsked() || engine_->quitRequested()) {
        outcome.quit = true;
        return outcome;
    }
    // A hidden page gets no frames from the browser; one that comes back starts
    // a fresh frame rather than a jump over the time it was away.
    if (pageHidden_) {
        last_ = SecondsNow();
        outcome.idleSeconds = 0.1;
        return outcome;
    }
    // The game stands still under the network's ad; its answers still arrive.
    if (adHold_) {
        adNetwork_->Pump(engine_->clock().unscaledTime);
        last_ = SecondsNow();
        outcome.idleSeconds = 0.1;
        return outcome;
    }
    if (PlatformPart::FitDrawable())
        repaint_ = true;
    field_.SetCeiling(PlatformPart::FieldScaleCeiling());
    const bool scripted = options_.frames > 0;
    const bool exposed = input_.TakeExposed();
    // A window in the background stands still and resumes where it stood.
    if (!scripted && (!input_.focused() || input_.minimised())) {
        if (exposed && !input_.minimised())
            ShowStill(outcome); // uncovered while in the background: the frame where it stood
        last_ = SecondsNow();
        outcome.idleSeconds = 0.1;
        return outcome;
    }
    if (exposed)
        repaint_ = true; // the window system may have lost what was on screen
    const double now = SecondsNow();
    // A screen that has stood still a while is looked at less often: its dry
    // pass costs a little each frame, and its next change (an idle pose) may
    // come a few frames late. Any event is answered at once.
    if (still_ && !repaint_ && events == 0 && !options_.fixedStep && now - stillSince_ > kStillSettle &&
        now - last_ < kStillLook) {
        outcome.idleSeconds = kStillLook - (now - last_);
        return outcome;
    }
    const float dt = options_.fixedStep ? Engine::kFixedStep : static_cast<float>(std::min(now - last_, 0.25));
    last_ = now;
    ++frame_;

    const double updateStart = SecondsNow();
    // Before the frame: the service's answer then reaches a stage's first frame.
    if (sink_) {
        sink_->SetLanguage(AnalyticsLanguage(*device_));
        sink_->Pump();
    }
    Advance(dt);
#if !BRICKFIELD_THREADS
    // Work that has a thread natively: the analytics answer and one clip made ahead a frame.
    logAnalytics_.Pump();
    if (mixer_)
        mixer_->MakeQueuedClip();
#endif
    const double updateEnd = SecondsNow();
    int dw, dh;
    window_.DrawableSize(&dw, &dh);
    const bool lastFrame = scripted && frame_ >= options_.frames;
    const bool screenshot = lastFrame && !options_.screenshot.empty();
    // A still screen is not painted again: a dry pass hashes what this frame
    // would draw, and only a change is painted and presented.
    bool paint = true, foundByDryPass = false;
    field_.BeginFrame();
    if (still_ && !repaint_ && !screenshot) {
        DrawFingerprint::Begin(true);
        Draw(dw, dh);
        paint = foundByDryPass = DrawFingerprint::End() != shownHash_;
    }
    if (paint) {
        DrawFingerprint::Begin(false);
        Draw(dw, dh);
        const uint64_t hash = DrawFingerprint::End();
        // A lone change on a still screen (an idle pose, a tick of a count) costs one painting:
        // dry passes keep watching, until changes come frame after frame.
        const bool changed = hash != shownHash_;
        const bool wasStill = still_;
        still_ = !changed || (foundByDryPass && !changedLastFrame_);
        if (still_ && !wasStill)
            stillSince_ = now;
        changedLastFrame_ = changed;
        shownHash_ = hash;
        repaint_ = false;
        if (options_.frameStats)
            glFinish(); // software GL draws asynchronously: count the drawing itself
    } else {
        changedLastFrame_ = false;
    }
    const double renderEnd = SecondsNow();

    if (std::string error; screenshot && !WriteScreenshot(options_.screenshot, dw, dh, error)) {
        std::fprintf(stderr, "brickfield: could not write %s: %s\n", options_.screenshot.c_str(), error.c_str());
        exitCode_ = 1;
    }
    if (paint) {
        field_.Shown(presenter_.Present(window_.window, frameStart, steps_, outcome));
        stats_.Presented();
        if (!firstShown_) {
            firstShown_ = true;
            PlatformPart::Mark("first frame");
        }
    }
    // The pictures nothing has drawn yet, one a frame once the first screen has settled (half a
    // second), so that a stage finds them painted.
    if (frame_ > 30)
        textures_.PaintAhead();
    if (frame_ == 1)
        stats_.Start();
    stats_.Add(frameStart, updateStart, updateEnd, renderEnd);
    outcome.quit = lastFrame;
    return outcome;
}

int AppSession::Close()
{
    if (!engine_)
        return 1;
    // A press the run ended before would otherwise go unmentioned.
    for (const auto& [name, at] : options_.presses)
        if (at > frame_)
            Log::Warning("--press: the run ended on frame " + std::to_string(frame_) + ", before frame " +
                         std::to_string(at) + " of the press of '" + name + "'");
    if (options_.frameStats) {
        int dw, dh;
        window_.DrawableSize(&dw, &dh);
        stats_.Print(stdout, dw, dh, world_.lastInstanceCount(), world_.lastDrawCalls());
    }
    if (!SaveStore::Current().Flush() && SaveStore::Current().status().kind != StoreStatus::Kind::InMemory)
        Log::Error("save: the last changes could not be saved");
    engine_.reset();
    SaveStore::SetCurrent(nullptr);
    return exitCode_;
}
