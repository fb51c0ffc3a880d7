#pragma once
#include "engine/Handle.h"
#include "engine/Platform.h"

#include <string>
#include <vector>

class Engine;

/// Rewarded videos without an ad network. Initialisation and loading answer
/// after a short delay; a shown "video" is a full-screen card that completes
/// ("COMPLETED") when watched to its end and reports "SKIPPED" when closed
/// early. Callbacks arrive from Pump, on the frame loop, and are dropped when
/// the listening object has gone with its scene.
class OfflineAdvertising final : public Advertising
{
public:
    /// The step that fails on purpose (the --ad-fail option).
    enum class Failure
    {
        None,
        Init,
        Load,
        Show
    };
    struct Config
    {
        double answerSeconds = 0.3; ///< until initialisation and loading answer
        double videoSeconds = 5.0;  ///< length of a video; 0: it ends at the next pump
        Failure failure = Failure::None;
        bool skip = false; ///< every video ends early, as if closed
    };

    OfflineAdvertising() = default;
    explicit OfflineAdvertising(Config config) : config_(config) {}

    bool IsInitialized() const override { return initialized_; }
    bool IsSupported() const override { return true; }
    void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
    void Load(const std::string& placement, AdsLoadListener* listener) override;
    void Show(const std::string& placement, AdsShowListener* listener) override;

    /// Delivers the answers that are due at `now` (seconds on the frame loop's clock).
    void Pump(double now);
    /// Ends the video on screen before its end; it completes as skipped at the next pump.
    void Close();
    /// True while a video is on screen; the front end draws its card and holds input.
    bool showing() const { return showing_; }
    /// Seconds of the video left, for the countdown.
    double SecondsLeft() const;
    double Progress() const;
    const Config& config() const { return config_; }
    /// The engine whose objects the listeners are; set once it exists.
    void SetEngine(Engine* engine) { engine_ = engine; }

    /// "init", "load" or "show"; false for anything else.
    static bool ParseFailure(const std::string& text, Failure& failure);

private:
    enum class Kind
    {
        Init,
        InitFailed,
        Loaded,
        LoadFailed,
        ShowStart,
        ShowFailed,
        ShowComplete
    };
    struct Pending
    {
        Kind kind;
        std::string placement;
        void* listener;
        ObjectHandle owner; ///< the listener's object, when it is one
        bool ownerKnown;
        double due;
        std::string state; ///< of a ShowComplete; a ShowFailed's error
    };
    template <class L>
    void Queue(Kind kind, const std::string& placement, L* listener, double delay, std::string state = {});
    bool ListenerAlive(const Pending& p) const;
    void Deliver(const Pending& p);

    Config config_;
    Engine* engine_ = nullptr;
    bool initialized_ = false;
    bool initFailed_ = false;
    bool showing_ = false;
    double showStarted_ = 0;
    double now_ = 0;
    std::vector<Pending> pending_;
};
