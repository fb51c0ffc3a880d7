#include "harness/GameHarness.h"

#include "content/Scenes.h"
#include "engine/Ui.h"
#include "engine/UiLayout.h"
#include "platform/PointerInput.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

GameHarness::GameHarness(HarnessOptions options)
{
    previousSink_ = Log::SetSink([this](LogLevel level, std::string_view line) {
        log_.push_back({level, std::string(line)});
    });
    store_ = options.saveFile.empty() ? SaveStore::InMemory() : SaveStore::Open(options.saveFile);
    SaveStore::SetCurrent(store_.get());
    autopilot = options.autopilot;
    analytics.status = options.analyticsAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    analytics.asksConsent = options.analyticsAsks;
    engine_ = std::make_unique<Engine>(Platform{&audio, &device, &ads, &analytics}, options.seed);
    if (options.stage != 0) {
        store_->Write(Keys::StageLevel, options.stage);
        store_->Write(Keys::PlayerLife, options.lives);
    }
    for (auto& [k, v] : options.store)
        store_->Write(k, v);
    if (options.scenes)
        options.scenes(*engine_);
    else
        RegisterGameScenes(*engine_);
    if (!options.scene.empty())
        engine_->LoadSceneNow(options.scene);
    // The analytics check answers on a worker thread; let it land before the first frame.
    analytics.Join();
}

GameHarness::~GameHarness()
{
    analytics.Join();
    engine_.reset();
    SaveStore::SetCurrent(nullptr);
    Log::SetSink(previousSink_);
}

void GameHarness::RunFrames(int n)
{
    for (int i = 0; i < n; ++i) {
        if (autopilot)
            if (const FrameInput input = chaser_.Decide(*engine_); input.slider)
                SteeringSlider(*engine_)->SetValue(*input.slider);
        engine_->Frame(kDt);
        SaveStore::Current().EndOfFrame(engine_->clock().unscaledTime); // the installed store: a test may swap it
    }
}

void GameHarness::RunFor(double seconds)
{
    RunFrames(static_cast<int>(seconds * 60 + 0.5));
}

bool GameHarness::RunUntil(const std::function<bool()>& pred, double maxSeconds)
{
    int frames = static_cast<int>(maxSeconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        RunFrames(1);
        if (pred())
            return true;
    }
    return false;
}

GameObject* GameHarness::Find(const std::string& name) const
{
    return engine_->Find(name);
}
GameObject* GameHarness::FindAny(const std::string& name) const
{
    return engine_->FindAny(name);
}

GameObject& GameHarness::Get(const std::string& name) const
{
    GameObject* o = engine_->FindAny(name);
    if (!o)
        throw std::runtime_error("no object named " + name);
    return *o;
}

bool GameHarness::Pressable(const std::string& name) const
{
    GameObject* o = engine_->Find(name);
    UiLayout layout;
    layout.Build(*engine_);
    return o && layout.CanPress(*o);
}

void GameHarness::Click(const std::string& name)
{
    GameObject* o = engine_->Find(name);
    if (!o || !UiLayout::Interactive(*o)) {
        ADD_FAILURE() << "no shown button named " << name;
        return;
    }
    UiLayout layout;
    layout.Build(*engine_);
    if (!PointerInput::Press(layout, *o))
        ADD_FAILURE() << "button " << name << " is not pressable: disabled, or under a panel a finger meets first";
}

void GameHarness::DragSlider(const std::string& name, float value)
{
    Component<Slider>(name).SetValue(value);
}

std::string GameHarness::Label(const std::string& name) const
{
    return Component<Text>(name).text;
}

std::vector<std::string> GameHarness::Sounds() const
{
    std::vector<std::string> out;
    for (auto& p : audio.plays)
        out.push_back(p.clip);
    return out;
}

std::vector<std::string> GameHarness::Events()
{
    analytics.Join();
    return analytics.Events();
}

bool GameHarness::Logged(const std::string& text) const
{
    for (auto& l : log_)
        if (l.text.find(text) != std::string::npos)
            return true;
    return false;
}
