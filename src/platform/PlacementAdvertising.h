#pragma once
#include "engine/Handle.h"
#include "engine/Platform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Engine;

/// The calls a web page's Ad Placement API takes (adConfig, adBreak and the
/// showAdFn a reward break offers). The browser's front end makes them in the
/// page; its answers come back through PlacementAdvertising's page events.
class PlacementApi
{
public:
    virtual ~PlacementApi() = default;
    /// Adds the network's script to the page and configures preloading and
    /// sound; answers ScriptReady once the API is ready, ScriptFailed if the
    /// script cannot be fetched.
    virtual void LoadScript(bool testMode, bool soundOn) = 0;
    /// Tells the API whether the game is playing sound now.
    virtual void Configure(bool soundOn) = 0;
    /// A reward break named `name` whose callbacks carry `id`.
    virtual void RequestBreak(int id, const std::string& name) = 0;
    /// Calls the showAdFn that break `id` offered.
    virtual void ShowOffered(int id) = 0;
};

/// Rewarded videos from a web ad network, behind the advertising interface.
/// A load is answered "loaded" when the network offers an ad (beforeReward)
/// and fails when the break ends without an offer (no fill), when the script
/// fails or does not answer in time; a show calls the offered showAdFn, and
/// completes "COMPLETED" on adViewed, "SKIPPED" on adDismissed. Between
/// beforeAd and afterAd the game is held: `holding()`, and the hold callback
/// runs inside the page's call, since the network shows its ad right after.
/// Listener callbacks arrive from Pump, on the frame loop, and are dropped
/// when the listening object has gone with its scene.
class PlacementAdvertising final : public Advertising
{
public:
    struct Config
    {
        bool testMode = true;        ///< the network serves test ads
        double scriptSeconds = 10.0; ///< until a script that has not answered counts as failed
        double offerSeconds = 30.0;  ///< until a break that neither offers nor ends counts as no fill
    };

    PlacementAdvertising(std::unique_ptr<PlacementApi> api, std::function<bool()> soundOn, Config config);
    ~PlacementAdvertising() override;

    bool IsInitialized() const override { return script_ == Script::Ready; }
    bool IsSupported() const override { return true; }
    void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
    void Load(const std::string& placement, AdsLoadListener* listener) override;
    void Show(const std::string& placement, AdsShowListener* listener) override;

    // What the page reports, for the break `id` where one is named.
    void ScriptReady();
    void ScriptFailed(const std::string& why);
    void BeforeReward(int id);
    void BeforeAd(int id);
    void AfterAd(int id);
    void AdViewed(int id);
    void AdDismissed(int id);
    void BreakDone(int id, const std::string& status);

    /// Delivers the answers so far and gives up on what is overdue at `now`
    /// (seconds on the frame loop's clock).
    void Pump(double now);
    /// Between beforeAd and afterAd: the game stands still and is silent.
    bool holding() const { return holding_; }
    /// Runs as the hold starts (true) and ends (false).
    void SetOnHold(std::function<void(bool)> onHold) { onHold_ = std::move(onHold); }
    void SetEngine(Engine* engine) { engine_ = engine; }

private:
    enum class Script
    {
        None,
        Loading,
        Ready,
        Failed
    };
    enum class Break
    {
        None,
        Requested,
        Offered,
        Showing
    };
    struct Owner
    {
        ObjectHandle handle;
        bool known = false;
    };
    struct Answer
    {
        Owner owner;
        std::function<void()> call;
    };
    struct Waiter
    {
        AdsLoadListener* listener;
        Owner owner;
    };

    template <class L> static Owner OwnerOf(L* listener);
    bool Alive(const Owner& owner) const;
    void Queue(Owner owner, std::function<void()> call);
    void StartScript();
    void RequestBreak();
    void FailWaiters(const std::string& error, const std::string& message);
    void SetHolding(bool holding);
    void FinishShow(const std::string& state);
    void UpdateSound();

    std::unique_ptr<PlacementApi> api_;
    std::function<bool()> soundOn_;
    Config config_;
    Engine* engine_ = nullptr;
    std::function<void(bool)> onHold_;

    Script script_ = Script::None;
    double scriptDue_ = 0;
    AdsInitializationListener* initListener_ = nullptr;
    Owner initOwner_;
    bool toldSound_ = true; ///< as last told to the network

    Break break_ = Break::None;
    int breakId_ = 0;
    std::string breakName_;
    double offerDue_ = 0;
    std::vector<Waiter> waiters_;
    AdsShowListener* showListener_ = nullptr;
    Owner showOwner_;
    std::string outcome_; ///< "COMPLETED" or "SKIPPED" once the network said
    bool started_ = false;
    bool holding_ = false;

    double now_ = 0;
    std::vector<Answer> answers_;
};
