// The advertising service of the offline build: answers arrive on the frame
// loop, a video completes after its second, and answers for listeners that
// went with their scene are dropped.
#include "platform/OfflineAdvertising.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener final : Behaviour, AdsInitializationListener, AdsLoadListener, AdsShowListener
{
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("init"); }
    void OnInitializationFailed(const std::string&, const std::string&) override { heard.push_back("init failed"); }
    void OnAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string&, const std::string&, const std::string&) override
    {
        heard.push_back("load failed");
    }
    void OnShowFailure(const std::string&, const std::string&, const std::string&) override
    {
        heard.push_back("show failed");
    }
    void OnShowStart(const std::string& p) override { heard.push_back("start " + p); }
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& p, const std::string& state) override
    {
        heard.push_back("complete " + p + " " + state);
    }
};

TEST(OfflineAdvertising, AnswersAfterAShortDelayAndCompletesAWatchedVideo)
{
    Engine engine;
    OfflineAdvertising ads;
    ads.SetEngine(&engine);
    auto& l = engine.CreateObject("PlayButton").AddComponent<Listener>();
    ads.Initialize("1234", true, &l);
    ads.Load("Rewarded_Android", &l);
    EXPECT_TRUE(l.heard.empty()) << "never inside the call";
    ads.Pump(0.1);
    EXPECT_TRUE(l.heard.empty()) << "not at once";
    EXPECT_FALSE(ads.IsInitialized());
    ads.Pump(0.35);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(l.heard, (std::vector<std::string>{"init", "loaded Rewarded_Android"}));

    l.heard.clear();
    ads.Show("Rewarded_Android", &l);
    ads.Pump(1.0);
    EXPECT_TRUE(ads.showing());
    ads.Pump(3.5);
    EXPECT_NEAR(ads.SecondsLeft(), 2.5, 1e-9);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"start Rewarded_Android"}));
    ads.Pump(6.01);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(l.heard.back(), "complete Rewarded_Android COMPLETED");
}

TEST(OfflineAdvertising, AVideoClosedEarlyOrFailedOnPurposePaysNothing)
{
    {
        Engine engine;
        OfflineAdvertising ads;
        ads.SetEngine(&engine);
        auto& l = engine.CreateObject("AdBtn").AddComponent<Listener>();
        ads.Show("Rewarded_Android", &l);
        ads.Pump(0.0);
        ads.Pump(2.0);
        ads.Close();
        ads.Pump(2.02);
        EXPECT_FALSE(ads.showing());
        EXPECT_EQ(l.heard.back(), "complete Rewarded_Android SKIPPED");
        ads.Pump(10);
        EXPECT_EQ(l.heard.size(), 2u) << "one ending only";
    }
    struct Case
    {
        OfflineAdvertising::Failure failure;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {OfflineAdvertising::Failure::Init,
         {"init failed", "load failed", "start Rewarded_Android", "complete Rewarded_Android COMPLETED"}},
        {OfflineAdvertising::Failure::Load,
         {"init", "load failed", "start Rewarded_Android", "complete Rewarded_Android COMPLETED"}},
        {OfflineAdvertising::Failure::Show, {"init", "loaded Rewarded_Android", "show failed"}},
    };
    for (const Case& c : cases) {
        Engine engine;
        OfflineAdvertising ads({.answerSeconds = 0, .videoSeconds = 0, .failure = c.failure});
        ads.SetEngine(&engine);
        auto& l = engine.CreateObject("AdBtn").AddComponent<Listener>();
        ads.Initialize("1234", true, &l);
        ads.Load("Rewarded_Android", &l);
        ads.Pump(0.0);
        ads.Show("Rewarded_Android", &l);
        ads.Pump(0.02);
        EXPECT_EQ(l.heard, c.heard);
    }
    OfflineAdvertising::Failure f{};
    EXPECT_FALSE(OfflineAdvertising::ParseFailure("later", f));
}

TEST(OfflineAdvertising, AShowAskedForWhileAnotherWaitsOrRunsFailsAndOnlyTheFirstCompletes)
{
    Engine engine;
    OfflineAdvertising ads;
    ads.SetEngine(&engine);
    auto& l = engine.CreateObject("AdBtn").AddComponent<Listener>();
    ads.Show("Rewarded_Android", &l);
    ads.Show("Rewarded_Android", &l); // before the first has started
    ads.Pump(0.0);
    EXPECT_TRUE(ads.showing());
    ads.Show("Rewarded_Android", &l); // while it runs
    ads.Pump(1.0);
    ads.Pump(5.01);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(l.heard, (std::vector<std::string>{"start Rewarded_Android", "show failed", "show failed",
                                                 "complete Rewarded_Android COMPLETED"}));
    // Once it is over the next video shows.
    l.heard.clear();
    ads.Show("Rewarded_Android", &l);
    ads.Pump(5.02);
    ads.Pump(10.03);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"start Rewarded_Android", "complete Rewarded_Android COMPLETED"}));
}

TEST(OfflineAdvertising, AnswersForAListenerThatWentWithItsSceneAreDropped)
{
    Engine engine;
    engine.RegisterScene("a", [](Engine& e) { e.CreateObject("AdBtn").AddComponent<Listener>(); });
    engine.RegisterScene("b", [](Engine&) {});
    engine.LoadSceneNow("a");
    OfflineAdvertising ads;
    ads.SetEngine(&engine);
    auto* l = engine.Find("AdBtn")->GetComponent<Listener>();
    ads.Show("Rewarded_Android", l);
    engine.LoadSceneNow("b"); // the listener is freed here
    ads.Pump(0.5);
    ads.Pump(6.0); // would use freed memory if delivered (AddressSanitizer tells)
    EXPECT_FALSE(ads.showing());
}

} // namespace
