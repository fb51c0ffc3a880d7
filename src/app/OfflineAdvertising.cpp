#include "app/OfflineAdvertising.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

template <class L> void OfflineAdvertising::Queue(Kind kind, const std::string& placement, L* listener, double delay)
{
    Pending p{kind, placement, listener, {}, false, now_ + delay};
    // Listeners are behaviours; their handle tells whether they outlived a scene change.
    if (auto* component = dynamic_cast<Component*>(listener)) {
        p.owner = component->gameObject().handle();
        p.ownerKnown = true;
    }
    pending_.push_back(std::move(p));
}

void OfflineAdvertising::Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener)
{
    Log::Info("ads: offline build, initialising '" + gameId + "'" + (testMode ? " in test mode" : ""));
    if (listener)
        Queue(Kind::Init, "", listener, 0);
    else
        initialized_ = true;
}

void OfflineAdvertising::Load(const std::string& placement, AdsLoadListener* listener)
{
    if (listener)
        Queue(Kind::Loaded, placement, listener, 0);
}

void OfflineAdvertising::Show(const std::string& placement, AdsShowListener* listener)
{
    if (!listener)
        return;
    Queue(Kind::ShowStart, placement, listener, 0);
    Queue(Kind::ShowComplete, placement, listener, kVideoSeconds);
}

bool OfflineAdvertising::ListenerAlive(const Pending& p) const
{
    if (!p.ownerKnown)
        return true;
    if (!engine_)
        return false;
    GameObject* o = engine_->Resolve(p.owner);
    return o && !o->destroyed();
}

void OfflineAdvertising::Pump(double now)
{
    now_ = now;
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
        if (p.kind == Kind::ShowComplete)
            showing_ = false;
        if (!ListenerAlive(p)) {
            Log::Info("ads: listener gone, answer dropped");
            continue;
        }
        switch (p.kind) {
        case Kind::Init:
            static_cast<AdsInitializationListener*>(p.listener)->OnInitializationComplete();
            break;
        case Kind::Loaded:
            static_cast<AdsLoadListener*>(p.listener)->OnAdLoaded(p.placement);
            break;
        case Kind::ShowStart:
            static_cast<AdsShowListener*>(p.listener)->OnShowStart(p.placement);
            break;
        case Kind::ShowComplete:
            static_cast<AdsShowListener*>(p.listener)->OnShowComplete(p.placement, "COMPLETED");
            break;
        }
    }
}
