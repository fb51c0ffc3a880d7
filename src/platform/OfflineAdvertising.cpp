/*
 * Plays the part of an ad service with a list of timed answers. Initialize, Load and Show turn a
 * request into Pending entries with a due time; Pump takes out those that are due, updates the
 * state and calls the listeners. Time is now_, the clock value of the last Pump, so delays count
 * from there and not from the moment of the call. A show that is accepted queues its start and its
 * completion together, and Close only brings the completion forward.
 */
#include "platform/OfflineAdvertising.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>

// The listener is kept as a void*, so L has to be the very interface that Deliver casts back to
// for this kind.
template <class L>
void OfflineAdvertising::Queue(Kind kind, const std::string& placement, L* listener, double delay, std::string state)
{
    // With the last Pump at 12.0 and a delay of 0.3 the entry is due at 12.3, and goes out with
    // the first Pump at or after that. A delay of 0 means the next Pump, not an immediate call.
    Pending p{kind, placement, listener, {}, false, now_ + delay, std::move(state)};
    // Listeners are behaviours; their handle tells whether they outlived a scene change.
    if (auto* component = dynamic_cast<Component*>(listener)) {
        p.owner = component->gameObject().handle();
        p.ownerKnown = true;
    }
    pending_.push_back(std::move(p));
}

// Leaves `failure` untouched when the text is not known.
bool OfflineAdvertising::ParseFailure(const std::string& text, Failure& failure)
{
    if (text == "init")
        failure = Failure::Init;
    else if (text == "load")
        failure = Failure::Load;
    else if (text == "show")
        failure = Failure::Show;
    else
        return false;
    return true;
}

void OfflineAdvertising::Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener)
{
    Log::Info("ads: offline build, initialising '" + gameId + "'" + (testMode ? " in test mode" : ""));
    if (config_.failure == Failure::Init) {
        // Set at once, not when the answer arrives, so a Load made in between fails too.
        initFailed_ = true;
        if (listener)
            Queue(Kind::InitFailed, "", listener, config_.answerSeconds);
        return;
    }
    // With a listener, initialized_ turns true only when Pump handles the Init entry, just before
    // the listener hears of it. Without one there is nothing to deliver, so it is set here.
    if (listener)
        Queue(Kind::Init, "", listener, config_.answerSeconds);
    else
        initialized_ = true;
}

void OfflineAdvertising::Load(const std::string& placement, AdsLoadListener* listener)
{
    if (!listener)
        return;
    // A service that cannot initialise has nothing to load, whoever asked it to initialise.
    const bool fails = config_.failure == Failure::Load || config_.failure == Failure::Init || initFailed_;
    Queue(fails ? Kind::LoadFailed : Kind::Loaded, placement, listener, config_.answerSeconds);
}

void OfflineAdvertising::Show(const std::string& placement, AdsShowListener* listener)
{
    if (!listener)
        return;
    // One video at a time: a show asked for while another waits to start or
    // runs fails, and only the first one ever completes.
    const bool busy = showing_ || std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) {
                          // showing_ turns true only in Pump. Of two taps between two Pumps, both
                          // find it false, and the entry queued by the first is what refuses the
                          // second.
                          return p.kind == Kind::ShowStart || p.kind == Kind::ShowComplete;
                      });
    if (config_.failure == Failure::Show || busy) {
        Queue(Kind::ShowFailed, placement, listener, 0, busy ? "ALREADY_SHOWING" : "VIDEO_PLAYER_ERROR");
        return;
    }
    // Queued before the completion: Pump keeps the order of the list, so the start is heard first
    // even when both fall due together.
    Queue(Kind::ShowStart, placement, listener, 0);
    // `skip` wins over the length: with a video of 5 seconds and skip set, both entries have no
    // delay and one Pump delivers the start and then SKIPPED.
    if (config_.videoSeconds <= 0 || config_.skip)
        Queue(Kind::ShowComplete, placement, listener, 0, config_.skip ? "SKIPPED" : "COMPLETED");
    else
        Queue(Kind::ShowComplete, placement, listener, config_.videoSeconds, "COMPLETED");
}

void OfflineAdvertising::Close()
{
    for (Pending& p : pending_)
        if (p.kind == Kind::ShowComplete) {
            p.state = "SKIPPED";
            // The entry stays queued and becomes due, so the end takes the usual way through Pump,
            // which also clears showing_.
            p.due = now_;
        }
}

double OfflineAdvertising::SecondsLeft() const
{
    // A video of 5 seconds started at 10 has 3 left at 12, and Progress is then 0.4.
    return showing_ ? std::max(0.0, config_.videoSeconds - (now_ - showStarted_)) : 0;
}

double OfflineAdvertising::Progress() const
{
    // A video without length counts as fully played, which also avoids dividing by zero.
    return config_.videoSeconds > 0 ? std::clamp((now_ - showStarted_) / config_.videoSeconds, 0.0, 1.0) : 1.0;
}

bool OfflineAdvertising::ListenerAlive(const Pending& p) const
{
    // A listener that is no component cannot be checked, so it has to live until its answers are
    // delivered.
    if (!p.ownerKnown)
        return true;
    // Without an engine the handle cannot be resolved, and the answers to component listeners are
    // dropped.
    if (!engine_)
        return false;
    GameObject* o = engine_->Resolve(p.owner);
    return o && !o->destroyed();
}

void OfflineAdvertising::Pump(double now)
{
    now_ = now;
    // Due entries are moved out before any listener is called: a callback may call Load or Show,
    // which add to pending_ and would upset a loop over it. What they add waits for the next Pump.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) {
        if (p.kind == Kind::Init)
            initialized_ = true;
        if (p.kind == Kind::ShowStart) {
            showing_ = true;
            showStarted_ = now;
        }
        // Cleared before the listener is asked after and called. A listener that went with its
        // scene would otherwise leave every later show refused as busy, and one that is there can
        // start another video from its callback.
        if (p.kind == Kind::ShowComplete)
            showing_ = false;
        if (!ListenerAlive(p)) {
            Log::Info("ads: listener gone, answer dropped");
            continue;
        }
        Deliver(p);
    }
}

// Each cast has to match the listener type that was given to Queue for that kind.
void OfflineAdvertising::Deliver(const Pending& p)
{
    switch (p.kind) {
    case Kind::Init:
        static_cast<AdsInitializationListener*>(p.listener)->OnInitializationComplete();
        break;
    case Kind::InitFailed:
        Log::Error("ads: initialisation failed (asked to fail)");
        static_cast<AdsInitializationListener*>(p.listener)
            ->OnInitializationFailed("INTERNAL_ERROR", "initialisation failed");
        break;
    case Kind::Loaded:
        static_cast<AdsLoadListener*>(p.listener)->OnAdLoaded(p.placement);
        break;
    case Kind::LoadFailed:
        Log::Error("ads: " + p.placement + " failed to load");
        static_cast<AdsLoadListener*>(p.listener)->OnAdFailedToLoad(p.placement, "NO_FILL", "no video to show");
        break;
    case Kind::ShowStart:
        static_cast<AdsShowListener*>(p.listener)->OnShowStart(p.placement);
        break;
    case Kind::ShowFailed:
        if (p.state == "ALREADY_SHOWING") {
            // A second tap on a video button, not a fault.
            Log::Info("ads: " + p.placement + " not shown: a video is already on its way");
            static_cast<AdsShowListener*>(p.listener)
                ->OnShowFailure(p.placement, p.state, "another video is already being shown");
            break;
        }
        Log::Error("ads: " + p.placement + " could not be shown");
        static_cast<AdsShowListener*>(p.listener)
            ->OnShowFailure(p.placement, "VIDEO_PLAYER_ERROR", "the video could not be shown");
        break;
    case Kind::ShowComplete:
        static_cast<AdsShowListener*>(p.listener)->OnShowComplete(p.placement, p.state);
        break;
    }
}
