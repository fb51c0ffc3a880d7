// The web ad network behind the advertising interface: an offer is a loaded
// video, a viewed ad completes once, a dismissed one is skipped, no fill and a
// script that fails or never answers are load failures, and the game holds
// between beforeAd and afterAd.
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "platform/PlacementAdvertising.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// These tests play both sides of the ad interface at once. The game side calls Initialize, Load
// and Show, while the page side reports back through ScriptReady, BeforeReward, BeforeAd and the
// other break events. A fake page logs each request sent to it in `calls`, and listeners on game
// objects log each answer in `heard`. Requests reach the page straight away, but answers wait for
// Pump, so a test must pump before it reads `heard`. Breaks are told apart by ids counting up from
// 1, and an event carries the id of the break it belongs to.
constexpr const char* kPlacement = "Rewarded_Android";

struct PageCalls final : PlacementApi
{
    // A reference, because the fake is handed over in a unique_ptr and the tests still need to
    // read the log. The vector must outlive the PlacementAdvertising that owns the fake.
    std::vector<std::string>& calls;
    explicit PageCalls(std::vector<std::string>& c) : calls(c) {}
    void LoadScript(bool test, bool sound) override
    {
        calls.push_back(std::string("script") + (test ? " test" : "") + (sound ? " sound" : " silent"));
    }
    void Configure(bool sound) override { calls.push_back(sound ? "sound on" : "sound off"); }
    void RequestBreak(int id, const std::string& name) override
    {
        calls.push_back("break " + std::to_string(id) + " " + name);
    }
    void ShowOffered(int id) override { calls.push_back("show " + std::to_string(id)); }
};

// Being a Behaviour, it lives on a game object and dies with it, which the gone-listener test
// depends on. All answers go into one list of strings, so a comparison checks their order as well
// as their content.
struct Listener final : Behaviour, AdsInitializationListener, AdsLoadListener, AdsShowListener
{
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("init"); }
    void OnInitializationFailed(const std::string&, const std::string&) override { heard.push_back("init failed"); }
    void OnAdLoaded(const std::string&) override { heard.push_back("loaded"); }
    void OnAdFailedToLoad(const std::string&, const std::string& error, const std::string&) override
    {
        heard.push_back("load failed " + error);
    }
    void OnShowFailure(const std::string&, const std::string& error, const std::string&) override
    {
        heard.push_back("show failed " + error);
    }
    void OnShowStart(const std::string&) override { heard.push_back("start"); }
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string&, const std::string& state) override { heard.push_back("complete " + state); }
};

struct AdNetwork : ::testing::Test
{
    // Member order matters here: `ads` takes a reference to `calls` and the listeners are created
    // in `engine`, so both come first. Destruction runs backwards, so `ads` goes before the log
    // its fake page writes to.
    Engine engine;
    std::vector<std::string> calls;
    bool sound = true;
    std::vector<bool> holds;
    // The lambda reads the `sound` field each time it is called, so a test changes the player's
    // setting just by assigning the field.
    PlacementAdvertising ads{std::make_unique<PageCalls>(calls), [this] { return sound; }, {}};
    Listener& title = engine.CreateObject("PlayButton").AddComponent<Listener>();
    Listener& menu = engine.CreateObject("AdBtn").AddComponent<Listener>();
    double now = 0;

    void SetUp() override
    {
        ads.SetEngine(&engine);
        ads.SetOnHold([this](bool h) { holds.push_back(h); });
    }
    // The network is given an absolute time, not a step. `now` keeps the running total, so
    // Pump(31) moves the clock 31 seconds on from the last pump.
    void Pump(double seconds = 0.016) { ads.Pump(now += seconds); }
    /// The script is ready and `menu` holds an offer of break 1.
    void Offered()
    {
        // The logs are cleared last, after Pump has delivered "init" and "loaded", so a test
        // starting here sees just what its own show causes.
        ads.Initialize("game", true, &title);
        ads.ScriptReady();
        ads.Load(kPlacement, &menu);
        ads.BeforeReward(1);
        Pump();
        menu.heard.clear();
        title.heard.clear();
        calls.clear();
    }
};

TEST_F(AdNetwork, AScriptThatAnswersThenAnOfferIsALoadedVideo)
{
    ads.Initialize("game", true, &title);
    EXPECT_EQ(calls, (std::vector<std::string>{"script test sound"}));
    ads.Load(kPlacement, &title);
    EXPECT_EQ(calls.size(), 1u) << "no break is asked of a network that is not ready";
    ads.ScriptReady();
    EXPECT_EQ(calls.back(), "break 1 Rewarded_Android");
    ads.Load(kPlacement, &menu);
    EXPECT_EQ(calls.size(), 2u) << "a second load waits for the same break; another would end the first";
    ads.BeforeReward(1);
    EXPECT_TRUE(menu.heard.empty()) << "answers arrive on the frame loop, never inside the page's call";
    Pump();
    // Both answers were pending before the single Pump, and initialization has to be heard ahead
    // of the load that waited for it.
    EXPECT_EQ(title.heard, (std::vector<std::string>{"init", "loaded"}));
    EXPECT_EQ(menu.heard, (std::vector<std::string>{"loaded"}));
    ads.Load(kPlacement, &menu);
    Pump();
    EXPECT_EQ(menu.heard.back(), "loaded") << "an offer still open answers at once";
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AdNetwork, AViewedAdCompletesOnceAndHoldsTheGameWhileItShows)
{
    Offered();
    ads.Show(kPlacement, &menu);
    EXPECT_EQ(calls, (std::vector<std::string>{"show 1"}));
    ads.BeforeAd(1);
    EXPECT_TRUE(ads.holding());
    EXPECT_EQ(holds, (std::vector<bool>{true})) << "held inside the page's call: the ad starts right after it";
    // The view is reported here, again by the "viewed" status and once more by the late AdViewed.
    // The three reports must still add up to one "complete COMPLETED".
    ads.AdViewed(1);
    ads.AfterAd(1);
    EXPECT_FALSE(ads.holding());
    ads.BreakDone(1, "viewed");
    ads.AdViewed(1);
    Pump();
    EXPECT_EQ(menu.heard, (std::vector<std::string>{"start", "complete COMPLETED"}));
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    ads.Show(kPlacement, &menu);
    Pump();
    EXPECT_EQ(menu.heard.back(), "show failed NOT_READY") << "an offer is shown once";
    EXPECT_EQ(calls.back(), "break 2 Rewarded_Android") << "the next offer is asked for at once";
    ads.BeforeReward(2);
    // No Pump comes between the offer and this show: the open offer counts as soon as the page
    // reports it, and just the listener's "loaded" is still waiting.
    ads.Show(kPlacement, &menu);
    EXPECT_EQ(calls.back(), "show 2");
}

TEST_F(AdNetwork, TheWayABreakEndsDecidesTheOutcome)
{
    struct Case
    {
        const char* what;
        bool beforeAd, viewed, dismissed, afterAd;
        const char* status;
        const char* heard;
    };
    // Each row is one sequence of page events, sent in field order. A null status means BreakDone
    // is not called, so AfterAd alone has to end the break. Whether BeforeAd came decides how an
    // error reads: after it the ad counts as skipped, without it the show failed.
    const Case cases[] = {
        {"dismissed", true, false, true, true, "dismissed", "complete SKIPPED"},
        {"dismissed, its end never told", true, false, true, true, nullptr, "complete SKIPPED"},
        {"viewed, told only by the break's end", true, false, false, true, "viewed", "complete COMPLETED"},
        {"shown, then an error", true, false, false, false, "error", "complete SKIPPED"},
        {"never started", false, false, false, false, "error", "show failed VIDEO_PLAYER_ERROR"},
    };
    for (const Case& c : cases) {
        Offered();
        ads.Show(kPlacement, &menu);
        // The id follows the row, since each round uses up one break: the first row gives 1, the
        // fifth gives 5. From the second round on, the BeforeReward(1) inside Offered names a
        // finished break and must change nothing.
        const int id = 1 + static_cast<int>(&c - cases);
        if (c.beforeAd)
            ads.BeforeAd(id);
        if (c.viewed)
            ads.AdViewed(id);
        if (c.dismissed)
            ads.AdDismissed(id);
        if (c.afterAd)
            ads.AfterAd(id);
        if (c.status)
            ads.BreakDone(id, c.status);
        Pump();
        EXPECT_EQ(menu.heard.back(), c.heard) << c.what;
        // The row with an error after the start sends no AfterAd, so there BreakDone has to
        // release the hold or the game would stay stopped.
        EXPECT_FALSE(ads.holding()) << c.what;
        // The next break, asked for as this one ended, offers for the next case.
        ads.BeforeReward(id + 1);
        // Offered() loads once more; it joins this open offer.
    }
}

TEST_F(AdNetwork, NoFillAndAScriptThatFailsOrNeverAnswersAreLoadFailures)
{
    ads.Initialize("game", true, &title);
    ads.ScriptReady();
    ads.Load(kPlacement, &menu);
    // The break ends without a BeforeReward, so there was no offer to show and the waiting load
    // fails.
    ads.BreakDone(1, "noAdPreloaded");
    Pump();
    EXPECT_EQ(menu.heard, (std::vector<std::string>{"load failed NO_FILL"}));
    ads.Show(kPlacement, &menu);
    Pump();
    EXPECT_EQ(menu.heard.back(), "show failed NOT_READY");
    ads.Load(kPlacement, &menu);
    Pump(31);
    EXPECT_EQ(menu.heard.back(), "load failed NO_FILL") << "a break that never answers";
    ads.BeforeReward(2);
    ads.Load(kPlacement, &menu);
    Pump();
    // A new id shows that the load asked for a fresh break. Had the late offer of break 2 been
    // accepted, no request would have followed it.
    EXPECT_EQ(calls.back(), "break 4 Rewarded_Android") << "a late offer of a break given up on is not taken";

    {
        // A separate instance, because `ads` is already past its start. It has no sound callback,
        // so a null one must be accepted.
        PlacementAdvertising failing{std::make_unique<PageCalls>(calls), nullptr, {}};
        failing.SetEngine(&engine);
        title.heard.clear();
        failing.Initialize("game", true, &title);
        failing.Load(kPlacement, &title);
        failing.ScriptFailed("the script could not be fetched");
        failing.Pump(1);
        EXPECT_EQ(title.heard, (std::vector<std::string>{"init failed", "load failed INITIALIZATION_FAILED"}));
    }
    {
        PlacementAdvertising silent{std::make_unique<PageCalls>(calls), nullptr, {}};
        silent.SetEngine(&engine);
        title.heard.clear();
        // Pumping at 0 sets the clock before the wait begins. The times below are absolute:
        // silence at 9 is still tolerated and at 10.5 it is a failure, so the limit lies between
        // them.
        silent.Pump(0);
        silent.Initialize("game", true, &title);
        silent.Load(kPlacement, &title);
        silent.Pump(9);
        EXPECT_TRUE(title.heard.empty());
        silent.Pump(10.5);
        EXPECT_EQ(title.heard, (std::vector<std::string>{"init failed", "load failed INITIALIZATION_FAILED"}));
        // The script arrives after all: the menu's later load is served.
        silent.ScriptReady();
        // Cleared after ScriptReady on purpose. If the failed load were still queued, break 1
        // would have gone out there and the list below would be empty.
        calls.clear();
        silent.Load(kPlacement, &menu);
        EXPECT_EQ(calls, (std::vector<std::string>{"break 1 Rewarded_Android"}));
    }
}

TEST_F(AdNetwork, TheNetworkHearsOfTheSoundAndAnswersForAGoneListenerAreDropped)
{
    sound = false;
    ads.Initialize("game", true, &title);
    EXPECT_EQ(calls, (std::vector<std::string>{"script test silent"}));
    ads.ScriptReady();
    sound = true;
    ads.Load(kPlacement, &menu);
    // Entry 0 is the script request, so entry 1 is the first thing the load sends. The setting
    // changed after the script was loaded silent.
    EXPECT_EQ(calls[1], "sound on") << "before the break, so it can pick an ad with sound";
    sound = false;
    Pump();
    EXPECT_EQ(calls.back(), "sound off") << "told as the player turns it off";

    // `title` joins the break `menu` is already waiting for, so one offer has two listeners, and
    // losing one must not cost the other its answer.
    ads.Load(kPlacement, &title);
    engine.Destroy(menu.gameObject());
    engine.Frame(0.016f); // `menu` is freed here: a delivery would use freed memory (AddressSanitizer tells)
    ads.BeforeReward(1);
    Pump();
    EXPECT_EQ(title.heard, (std::vector<std::string>{"init", "loaded"}));
}

} // namespace
