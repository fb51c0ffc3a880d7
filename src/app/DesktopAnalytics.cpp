// The desktop's analytics transport (libcurl, on the sink's worker thread)
// and the queue file beside the save.
#include "app/PlatformPart.h"
#include "content/BuildConfig.h"
#include "platform/AnalyticsSink.h"
#include "store/SaveStore.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

class CurlTransport final : public AnalyticsTransport
{
public:
    explicit CurlTransport(std::string url) : url_(std::move(url))
    {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    void Post(const std::string& body, std::function<void(const PostAnswer&)> done) override
    {
        PostAnswer answer;
        CURL* curl = curl_easy_init();
        if (!curl) {
            answer.error = "libcurl could not start a transfer";
            done(answer);
            return;
        }
        char error[CURL_ERROR_SIZE] = {};
        std::string reply;
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        const std::string agent = std::string("brickfield/") + BuildConfig::kVersion;
        curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        // No signals from a worker thread; a slow or silent endpoint costs a batch, never a hang.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(
            curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
                auto& text = *static_cast<std::string*>(out);
                text.append(data, std::min(size * count, text.size() < 200 ? 200 - text.size() : size_t{0}));
                return size * count;
            });
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &aborted_);
        curl_easy_setopt(
            curl, CURLOPT_XFERINFOFUNCTION, +[](void* aborted, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
                return static_cast<std::atomic<bool>*>(aborted)->load() ? 1 : 0;
            });
        const CURLcode code = curl_easy_perform(curl);
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            answer.status = static_cast<int>(status);
            answer.error = reply;
        } else {
            answer.error = error[0] ? error : curl_easy_strerror(code);
        }
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        done(answer);
    }

    void Abort() override { aborted_ = true; }

private:
    std::string url_;
    std::atomic<bool> aborted_{false};
};

} // namespace

namespace PlatformPart {

std::unique_ptr<AnalyticsTransport> AnalyticsTransportTo(const std::string& url)
{
    return std::make_unique<CurlTransport>(url);
}

std::unique_ptr<AnalyticsStorage> AnalyticsStorageBeside(const AppOptions& options)
{
    const std::filesystem::path save =
        options.savePath.empty() ? SaveStore::DefaultPath() : std::filesystem::path(options.savePath);
    return std::make_unique<FileAnalyticsStorage>(FileAnalyticsStorage::BesideSave(save));
}

} // namespace PlatformPart
