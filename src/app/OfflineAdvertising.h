#pragma once
#include "engine/Handle.h"
#include "engine/Services.h"

#include <string>
#include <vector>

class Engine;

/// Rewarded videos without an ad network: initialisation and loading succeed
/// on the next frame, and a shown "video" is a one-second card that always
/// completes. Callbacks arrive from Pump, on the frame loop, and are dropped
/// when the listening object has gone with its scene.
class OfflineAdvertising final : public Advertising
{
public:
    static constexpr double kVideoSeconds = 1.0;

    bool IsInitialized() const override { return initialized_; }
    bool IsSupported() const override { return true; }
    void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
    void Load(const std::string& placement, AdsLoadListener* listener) override;
    void Show(const std::string& placement, AdsShowListener* listener) override;

    /// Delivers the answers that are due at `now` (seconds of wall time).
    void Pump(double now);
    /// True while a video is on screen; the front end draws its card and holds input.
    bool showing() const { return showing_; }
    double showStarted() const { return showStarted_; }
    /// The engine whose objects the listeners are; set once it exists.
    void SetEngine(Engine* engine) { engine_ = engine; }

private:
    enum class Kind
    {
        Init,
        Loaded,
        ShowStart,
        ShowComplete
    };
    struct Pending
    {
        Kind kind;
        std::string placement;
        void* listener;
        ObjectHandle owner; ///< the listener's object, when it is one
        bool ownerKnown;
        double due; ///< negative: at the next pump
    };
    template <class L> void Queue(Kind kind, const std::string& placement, L* listener, double delay);
    bool ListenerAlive(const Pending& p) const;

    Engine* engine_ = nullptr;
    bool initialized_ = false;
    bool showing_ = false;
    double showStarted_ = 0;
    double now_ = 0;
    std::vector<Pending> pending_;
};
