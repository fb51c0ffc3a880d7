// The browser's analytics transport (fetch, and a beacon when the page is
// hidden) and the queue in the page's local storage: written at once, also
// while the page is going away, and apart from the save's IndexedDB copy, so
// a full or refused storage never stands in the save's way.
#include "app/BrowserPlatform.h"
#include "app/PlatformPart.h"
#include "platform/AnalyticsSink.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>

// clang-format off
// A text body is a simple request: no preflight, and a beacon may carry it.
EM_JS(void, bf_analytics_post, (const char* url, const char* body, int id), {
    let settled = false;
    const answer = status => { if (!settled) { settled = true; _bf_analytics_answer(id, status); } };
    try {
        fetch(UTF8ToString(url), {method: "POST", body: UTF8ToString(body), keepalive: true, credentials: "omit",
                                  headers: {"Content-Type": "text/plain;charset=UTF-8"}})
            .then(r => answer(r.status), () => answer(0));
    } catch (e) {
        answer(0);
    }
});

EM_JS(int, bf_analytics_beacon, (const char* url, const char* body), {
    try {
        return navigator.sendBeacon && navigator.sendBeacon(UTF8ToString(url), UTF8ToString(body)) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, bf_local_get, (const char* key), {
    try {
        const v = window.localStorage.getItem(UTF8ToString(key));
        return v === null ? 0 : stringToNewUTF8(v);
    } catch (e) {
        return 0;
    }
});

EM_JS(int, bf_local_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, bf_local_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
// clang-format on

namespace {

std::map<int, std::function<void(const PostAnswer&)>> pending;
int nextPost = 1;

class FetchTransport final : public AnalyticsTransport
{
public:
    explicit FetchTransport(std::string url) : url_(std::move(url)) {}
    ~FetchTransport() override { pending.clear(); }

    void Post(const std::string& body, std::function<void(const PostAnswer&)> done) override
    {
        const int id = nextPost++;
        pending.emplace(id, std::move(done));
        bf_analytics_post(url_.c_str(), body.c_str(), id);
    }

    bool SendOnLeaving(const std::string& body) override { return bf_analytics_beacon(url_.c_str(), body.c_str()); }

private:
    std::string url_;
};

class LocalStorageQueue final : public AnalyticsStorage
{
public:
    explicit LocalStorageQueue(std::string key) : key_(std::move(key)) {}

    std::string Load() override
    {
        char* text = bf_local_get(key_.c_str());
        std::string kept = text ? text : "";
        std::free(text);
        return kept;
    }
    bool Store(const std::string& text, std::string& error) override
    {
        if (bf_local_set(key_.c_str(), text.c_str()))
            return true;
        error = "the browser's local storage refused it";
        return false;
    }
    void Clear() override { bf_local_remove(key_.c_str()); }
    std::string Where() const override { return "local storage '" + key_ + "'"; }

private:
    std::string key_;
};

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bf_analytics_answer(int id, int status)
{
    auto it = pending.find(id);
    if (it == pending.end())
        return;
    auto done = std::move(it->second);
    pending.erase(it);
    done(PostAnswer{status, status ? "" : "no answer to the page's fetch"});
}

namespace PlatformPart {

std::unique_ptr<AnalyticsTransport> AnalyticsTransportTo(const std::string& url)
{
    return std::make_unique<FetchTransport>(url);
}

std::unique_ptr<AnalyticsStorage> AnalyticsStorageBeside(const AppOptions& options)
{
    const std::string save =
        options.savePath.empty() ? std::string(browser::kSaveFolder) + "/save.db" : options.savePath;
    return std::make_unique<LocalStorageQueue>("brickfield-analytics:" + save);
}

} // namespace PlatformPart
