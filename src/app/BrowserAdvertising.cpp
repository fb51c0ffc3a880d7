// The web ad network in the page: its script, added only for a build that
// names a publisher, and the Ad Placement API's calls and callbacks, passed
// on to PlacementAdvertising.
#include "app/PlatformPart.h"
#include "content/BuildConfig.h"
#include "engine/Log.h"
#include "platform/PlacementAdvertising.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

/// What the page's callbacks report, as bf_ad_event's first argument.
enum AdEvent
{
    kScriptReady,
    kScriptFailed,
    kBeforeReward,
    kBeforeAd,
    kAfterAd,
    kViewed,
    kDismissed,
    kDone
};

PlacementAdvertising* network = nullptr; // the one the page's callbacks reach

} // namespace

// clang-format off
// A build without a publisher may be given one by the page before the game
// starts (window.brickfieldAdTest = {client, script}), for the browser test's
// fake network; its script must come from the page's own site.
EM_JS(char*, bf_ad_settings, (const char* client, const char* script), {
    let c = UTF8ToString(client), s = UTF8ToString(script);
    const t = window.brickfieldAdTest;
    if (!c && t && t.client && t.script) {
        try {
            const url = new URL(String(t.script), location.href);
            if (url.origin === location.origin) { c = String(t.client); s = url.href; }
            else console.warn("ads: a test ad script from another site is refused: " + url.href);
        } catch (e) {}
    }
    return c && s ? stringToNewUTF8(c + "\n" + s) : 0;
});

// The network's usual tag and queue: adConfig and adBreak calls wait in the
// queue until its script takes them.
EM_JS(void, bf_ad_load_script, (const char* client, const char* script, int test, int sound), {
    const tell = (kind, status) => Module.ccall("bf_ad_event", null, ["number", "number", "string"], [kind, 0, status || ""]);
    window.adsbygoogle = window.adsbygoogle || [];
    window.adBreak = window.adConfig = o => window.adsbygoogle.push(o);
    Module.bfAdOffers = {};
    const tag = document.createElement("script");
    tag.async = true;
    tag.crossOrigin = "anonymous";
    tag.setAttribute("data-ad-client", UTF8ToString(client));
    if (test) tag.setAttribute("data-adbreak-test", "on");
    const src = UTF8ToString(script);
    tag.src = src + (src.includes("?") ? "&" : "?") + "client=" + encodeURIComponent(UTF8ToString(client));
    tag.onerror = () => tell(1, "the script could not be fetched");
    document.head.appendChild(tag);
    window.adConfig({ preloadAdBreaks: "on", sound: sound ? "on" : "off", onReady: () => tell(0) });
});

EM_JS(void, bf_ad_configure, (int sound), {
    if (window.adConfig) window.adConfig({ sound: sound ? "on" : "off" });
});

EM_JS(void, bf_ad_break, (int id, const char* name), {
    const tell = (kind, status) => Module.ccall("bf_ad_event", null, ["number", "number", "string"], [kind, id, status || ""]);
    window.adBreak({
        type: "reward",
        name: UTF8ToString(name),
        beforeReward: show => { Module.bfAdOffers[id] = show; tell(2); },
        beforeAd: () => tell(3),
        afterAd: () => tell(4),
        adViewed: () => tell(5),
        adDismissed: () => tell(6),
        adBreakDone: info => { delete Module.bfAdOffers[id]; tell(7, String((info && info.breakStatus) || "other")); },
    });
});

EM_JS(void, bf_ad_show, (int id), {
    const show = Module.bfAdOffers[id];
    delete Module.bfAdOffers[id];
    try {
        if (typeof show !== "function") throw new Error("no offer to show");
        show();
    } catch (e) {
        console.warn("ads: the offered ad could not be started: " + e.message);
        Module.ccall("bf_ad_event", null, ["number", "number", "string"], [7, id, "error"]);
    }
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void bf_ad_event(int kind, int id, const char* status)
{
    if (!network)
        return;
    const std::string s = status ? status : "";
    switch (kind) {
    case kScriptReady:
        network->ScriptReady();
        break;
    case kScriptFailed:
        network->ScriptFailed(s);
        break;
    case kBeforeReward:
        network->BeforeReward(id);
        break;
    case kBeforeAd:
        network->BeforeAd(id);
        break;
    case kAfterAd:
        network->AfterAd(id);
        break;
    case kViewed:
        network->AdViewed(id);
        break;
    case kDismissed:
        network->AdDismissed(id);
        break;
    case kDone:
        network->BreakDone(id, s);
        break;
    default:
        break;
    }
}

namespace {

class PagePlacementApi final : public PlacementApi
{
public:
    PagePlacementApi(std::string client, std::string script) : client_(std::move(client)), script_(std::move(script)) {}
    ~PagePlacementApi() override { network = nullptr; }

    void LoadScript(bool testMode, bool soundOn) override
    {
        Log::Info("ads: fetching the ad network's script for " + client_);
        bf_ad_load_script(client_.c_str(), script_.c_str(), testMode ? 1 : 0, soundOn ? 1 : 0);
    }
    void Configure(bool soundOn) override { bf_ad_configure(soundOn ? 1 : 0); }
    void RequestBreak(int id, const std::string& name) override { bf_ad_break(id, name.c_str()); }
    void ShowOffered(int id) override { bf_ad_show(id); }

private:
    std::string client_, script_;
};

} // namespace

namespace PlatformPart {

std::unique_ptr<PlacementAdvertising> MakeAdNetwork(std::function<bool()> soundOn)
{
    char* settings = bf_ad_settings(BuildConfig::kAdClient, BuildConfig::kAdScriptUrl);
    if (!settings)
        return nullptr;
    const std::string both = settings;
    std::free(settings);
    const size_t cut = both.find('\n');
    PlacementAdvertising::Config config;
    config.testMode = BuildConfig::kAdTestMode;
    auto ads = std::make_unique<PlacementAdvertising>(
        std::make_unique<PagePlacementApi>(both.substr(0, cut), both.substr(cut + 1)), std::move(soundOn), config);
    network = ads.get();
    return ads;
}

} // namespace PlatformPart
