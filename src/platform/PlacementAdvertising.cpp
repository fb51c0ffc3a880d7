/*
 * Drives a web ad network through PlacementApi, following two states: that of the ad script and
 * that of the one current break. The first Initialize or Load starts the script; once it is ready
 * a break is requested, BeforeReward turns it into an offer, Show uses the offer up, and the end
 * of the show requests the next. Events from the network carry a break id and are ignored unless
 * it is breakId_. Calls to listeners are queued in answers_ and run from Pump, which also enforces
 * the deadlines of script and offer.
 */
#include "platform/PlacementAdvertising.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <utility>

PlacementAdvertising::PlacementAdvertising(std::unique_ptr<PlacementApi> api, std::function<bool()> soundOn,
                                           Config config)
    : api_(std::move(api)), soundOn_(std::move(soundOn)), config_(config)
{
}

PlacementAdvertising::~PlacementAdvertising() = default;

template <class L> PlacementAdvertising::Owner PlacementAdvertising::OwnerOf(L* listener)
{
    // Listeners are behaviours; their handle tells whether they outlived a scene change.
    if (auto* component = dynamic_cast<Component*>(listener))
        return {component->gameObject().handle(), true};
    return {};
}

// A listener with no known owner counts as alive and must outlive its queued answers. One with an
// owner counts as gone as long as no engine is set.
bool PlacementAdvertising::Alive(const Owner& owner) const
{
    if (!owner.known)
        return true;
    if (!engine_)
        return false;
    GameObject* o = engine_->Resolve(owner.handle);
    return o && !o->destroyed();
}

// The call holds a bare listener pointer, so `owner` has to be that same listener's: it is all
// Pump checks before running it.
void PlacementAdvertising::Queue(Owner owner, std::function<void()> call)
{
    answers_.push_back({owner, std::move(call)});
}

void PlacementAdvertising::UpdateSound()
{
    const bool on = soundOn_ ? soundOn_() : true;
    if (on == toldSound_)
        return;
    // Recorded even before the script is asked for, but then not passed on: StartScript reads the
    // setting afresh and hands it to LoadScript.
    toldSound_ = on;
    if (script_ != Script::None)
        api_->Configure(on);
}

void PlacementAdvertising::StartScript()
{
    // State and deadline are set before LoadScript, so that a failure reported from inside that
    // call would be accepted; ScriptFailed ignores it in any state but Loading.
    script_ = Script::Loading;
    scriptDue_ = now_ + config_.scriptSeconds;
    toldSound_ = soundOn_ ? soundOn_() : true;
    // Test mode comes from the config here; the flag given to Initialize only reaches the log.
    api_->LoadScript(config_.testMode, toldSound_);
}

void PlacementAdvertising::Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener)
{
    // The network knows the game by the page's publisher id, not by a game id.
    Log::Info("ads: web ad network, asked to initialise '" + gameId + "'" + (testMode ? " in test mode" : ""));
    // Stored before the script is started, because ScriptReady and ScriptFailed answer through
    // these two fields.
    initListener_ = listener;
    initOwner_ = OwnerOf(listener);
    if (script_ == Script::None) {
        StartScript();
        return;
    }
    if (!listener)
        return;
    // The outcome is already known, so it is answered from the next Pump. While the script is
    // still loading nothing is queued here; its outcome will answer.
    if (script_ == Script::Ready)
        Queue(initOwner_, [listener] { listener->OnInitializationComplete(); });
    else if (script_ == Script::Failed)
        Queue(initOwner_, [listener] { listener->OnInitializationFailed("INTERNAL_ERROR", "the ad script failed"); });
}

void PlacementAdvertising::Load(const std::string& placement, AdsLoadListener* listener)
{
    if (!listener)
        return;
    const Owner owner = OwnerOf(listener);
    if (script_ == Script::None)
        StartScript();
    // Looked at after StartScript, so a script that fails at once is answered here instead of
    // leaving a waiter behind.
    if (script_ == Script::Failed) {
        Queue(owner, [listener, placement] {
            listener->OnAdFailedToLoad(placement, "INITIALIZATION_FAILED", "the ad script is not available");
        });
        return;
    }
    UpdateSound();
    // The network runs one break at a time: a second one would end the first unanswered.
    if (break_ != Break::None && placement != breakName_) {
        Queue(owner, [listener, placement] {
            listener->OnAdFailedToLoad(placement, "BUSY", "another placement's ad is on its way");
        });
        return;
    }
    // The offer is still unused, so the load is answered without a new request.
    if (break_ == Break::Offered) {
        Queue(owner, [listener, placement] { listener->OnAdLoaded(placement); });
        return;
    }
    // A load joins the waiters in three cases: the script is still loading, and ScriptReady will
    // request the break; a break is already requested, and its answer serves all waiters; or a
    // video is showing, and the break requested after it will serve them.
    waiters_.push_back({listener, owner});
    breakName_ = placement;
    if (script_ == Script::Ready && break_ == Break::None)
        RequestBreak();
}

void PlacementAdvertising::RequestBreak()
{
    break_ = Break::Requested;
    // The new id cuts off the break before: whatever still arrives under the old id no longer
    // matches.
    ++breakId_;
    offerDue_ = now_ + config_.offerSeconds;
    api_->RequestBreak(breakId_, breakName_);
}

void PlacementAdvertising::FailWaiters(const std::string& error, const std::string& message)
{
    // The placement is copied into the call, since breakName_ may change before Pump runs it.
    // Clearing the list afterwards gives each waiting load a single answer.
    for (const Waiter& w : waiters_)
        Queue(w.owner, [l = w.listener, placement = breakName_, error, message] {
            l->OnAdFailedToLoad(placement, error, message);
        });
    waiters_.clear();
}

void PlacementAdvertising::Show(const std::string& placement, AdsShowListener* listener)
{
    if (!listener)
        return;
    const Owner owner = OwnerOf(listener);
    if (break_ == Break::Showing) {
        // A second tap on a video button, not a fault.
        Queue(owner, [listener, placement] {
            listener->OnShowFailure(placement, "ALREADY_SHOWING", "another video is already being shown");
        });
        return;
    }
    // A break that is only requested is refused as well; it can be shown once BeforeReward has
    // made it an offer.
    if (break_ != Break::Offered || placement != breakName_) {
        Log::Info("ads: " + placement + " not shown: no ad is loaded");
        Queue(owner, [listener, placement] { listener->OnShowFailure(placement, "NOT_READY", "no ad is loaded"); });
        return;
    }
    UpdateSound();
    break_ = Break::Showing;
    showListener_ = listener;
    showOwner_ = owner;
    // What the last show left behind is reset before ShowOffered, as the events of this show build
    // on both fields.
    outcome_.clear();
    started_ = false;
    api_->ShowOffered(breakId_);
}

void PlacementAdvertising::ScriptReady()
{
    if (script_ == Script::Ready)
        return;
    // A script that answers after its time still serves the loads that come later.
    const bool late = script_ == Script::Failed;
    script_ = Script::Ready;
    Log::Info(late ? "ads: the ad script answered late; ready from now on" : "ads: the ad script is ready");
    // The init listener and the waiting loads were told of the failure when it happened, and a
    // second answer would contradict it. The next Load requests a break.
    if (late)
        return;
    if (auto* l = initListener_)
        Queue(initOwner_, [l] { l->OnInitializationComplete(); });
    if (!waiters_.empty() && break_ == Break::None)
        RequestBreak();
}

void PlacementAdvertising::ScriptFailed(const std::string& why)
{
    // Reached from Pump's deadline as well as from the network, so only the first failure counts,
    // and none after the script is ready.
    if (script_ != Script::Loading)
        return;
    script_ = Script::Failed;
    Log::Warning("ads: the ad script is not available (" + why + "); playing without rewarded videos");
    if (auto* l = initListener_)
        Queue(initOwner_, [l, why] { l->OnInitializationFailed("INTERNAL_ERROR", why); });
    FailWaiters("INITIALIZATION_FAILED", why);
}

void PlacementAdvertising::BeforeReward(int id)
{
    if (id != breakId_ || break_ != Break::Requested)
        return;
    // Leaving Requested also ends the offer's deadline, which Pump checks in that state only.
    break_ = Break::Offered;
    for (const Waiter& w : waiters_)
        Queue(w.owner, [l = w.listener, placement = breakName_] { l->OnAdLoaded(placement); });
    waiters_.clear();
}

void PlacementAdvertising::SetHolding(bool holding)
{
    // Only changes are passed on, so the several ways a show can end may each release the hold.
    // onHold_ is called right away, not through the queue.
    if (holding == holding_)
        return;
    holding_ = holding;
    if (onHold_)
        onHold_(holding);
}

void PlacementAdvertising::BeforeAd(int id)
{
    if (id != breakId_ || break_ != Break::Showing || started_)
        return;
    // Makes OnShowStart go out once per show, and later tells BreakDone that the video did begin.
    started_ = true;
    SetHolding(true);
    Queue(showOwner_, [l = showListener_, placement = breakName_] { l->OnShowStart(placement); });
}

void PlacementAdvertising::AdViewed(int id)
{
    // The first outcome stands: a dismissal after the ad was viewed does not take the completion
    // back. It is only noted here, and reported by AfterAd or BreakDone.
    if (id == breakId_ && break_ == Break::Showing && outcome_.empty())
        outcome_ = "COMPLETED";
}

void PlacementAdvertising::AdDismissed(int id)
{
    if (id == breakId_ && break_ == Break::Showing && outcome_.empty())
        outcome_ = "SKIPPED";
}

void PlacementAdvertising::FinishShow(const std::string& state)
{
    SetHolding(false);
    // The listener is captured before the field is cleared. RequestBreak then moves on to a new
    // id, so when AfterAd has finished the show, the BreakDone that follows for the old id is
    // ignored and the show completes once.
    Queue(showOwner_, [l = showListener_, placement = breakName_, state] { l->OnShowComplete(placement, state); });
    showListener_ = nullptr;
    // The next offer is asked for at once: a button left enabled after a skip finds one when pressed again.
    RequestBreak();
}

void PlacementAdvertising::AfterAd(int id)
{
    // Without an outcome only the hold is released; the break stays in Showing until BreakDone
    // settles how it ended.
    if (id != breakId_ || break_ != Break::Showing)
        return;
    // The network tells the outcome before afterAd; the break's end may come later, or not at all.
    if (!outcome_.empty())
        FinishShow(outcome_);
    else
        SetHolding(false);
}

void PlacementAdvertising::BreakDone(int id, const std::string& status)
{
    if (id != breakId_)
        return;
    switch (break_) {
    case Break::None:
        break;
    case Break::Requested:
        // No new request is made here; the next Load makes one.
        break_ = Break::None;
        Log::Info("ads: no ad to offer (" + status + ")");
        FailWaiters("NO_FILL", "no ad available (" + status + ")");
        break;
    case Break::Offered:
        // The offer was withdrawn (another break, a resize): the next load asks again.
        break_ = Break::None;
        // There is no one to tell: BeforeReward emptied the waiters, and loads during an offer are
        // answered at once.
        Log::Info("ads: the offered ad was withdrawn (" + status + ")");
        break;
    // An outcome already noted comes first, then the status. With neither, started_ decides: a
    // status of "other" after BeforeAd ends as SKIPPED, while the same status without BeforeAd is
    // a failure to show.
    case Break::Showing:
        if (!outcome_.empty())
            FinishShow(outcome_);
        else if (status == "viewed")
            FinishShow("COMPLETED");
        else if (status == "dismissed" || started_)
            FinishShow("SKIPPED");
        else {
            SetHolding(false);
            Log::Warning("ads: the offered ad could not be shown (" + status + ")");
            Queue(showOwner_, [l = showListener_, placement = breakName_, status] {
                l->OnShowFailure(placement, "VIDEO_PLAYER_ERROR", "the ad could not be shown (" + status + ")");
            });
            showListener_ = nullptr;
            RequestBreak();
        }
        break;
    }
}

void PlacementAdvertising::Pump(double now)
{
    // Set first, because the deadlines of anything requested during this Pump are counted from it.
    now_ = now;
    // As soon as the player turns the sound off or on: the network picks its next ad by it.
    UpdateSound();
    if (script_ == Script::Loading && now >= scriptDue_)
        ScriptFailed("no answer in " + std::to_string(static_cast<int>(config_.scriptSeconds)) + " s");
    // With offerSeconds at 10, a break requested at 100 is given up by the first Pump at 110 or
    // later.
    if (break_ == Break::Requested && now >= offerDue_) {
        // Whatever that break says later is for a request given up on.
        ++breakId_;
        break_ = Break::None;
        Log::Info("ads: no ad offered in time");
        FailWaiters("NO_FILL", "no ad offered in time");
    }
    std::vector<Answer> due;
    // Swapped out so that callbacks can queue further answers without disturbing the loop; those
    // run at the next Pump.
    due.swap(answers_);
    for (const Answer& a : due) {
        // Checked right before each call and not once for all, since an earlier answer in this
        // round may have destroyed the object.
        if (!Alive(a.owner)) {
            Log::Info("ads: listener gone, answer dropped");
            continue;
        }
        a.call();
    }
}
