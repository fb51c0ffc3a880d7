#pragma once
#include "engine/Compat.h"
#include "engine/Platform.h"
#include "platform/AnalyticsQueue.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// What an endpoint answered to one batch.
struct PostAnswer
{
    int status = 0;    ///< the HTTP status; 0: no answer (no network, refused, timed out)
    std::string error; ///< why there was no answer, or the start of the answer's body
};

/// Carries batches to the analytics endpoint.
class AnalyticsTransport
{
public:
    virtual ~AnalyticsTransport() = default;
    /// Sends one batch; `done` runs once with the answer, on any thread (a
    /// blocking transport calls it before returning).
    virtual void Post(const std::string& body, std::function<void(const PostAnswer&)> done) = 0;
    /// The game is going away: hands `body` over to be sent after it, with no
    /// answer (the browser's beacon). False when nothing took it.
    virtual bool SendOnLeaving(const std::string& /*body*/) { return false; }
    /// Ends a send in progress as soon as it can (the game is closing).
    virtual void Abort() {}
};

struct AnalyticsSinkOptions
{
    std::string endpoint; ///< for messages; the transport knows where it sends
    std::string version;
    size_t maxKept = 500;  ///< unsent events kept at most; the oldest go first
    size_t maxBatch = 100; ///< events in one batch at most
    double batchWait = 10; ///< seconds the oldest unsent event waits for company
    double retryWait = 30; ///< seconds after a failed send before the next; doubles per failure
    double maxRetryWait = 300;
    /// Sends and writes on a worker thread; false: on Pump, on the frame loop
    /// (a build without threads, whose transport does not block).
    bool threaded = BRICKFIELD_THREADS != 0;
    std::function<double()> clock;   ///< monotonic seconds; default: the steady clock
    std::function<int64_t()> wallMs; ///< milliseconds since 1970; default: the system clock
};

/// Analytics that reach a collector: events are queued with their time, a
/// sequence number, the game's version and language, kept in `storage` across
/// runs (bounded, the oldest dropped first) and posted in batches under the
/// installation's id. Nothing is sent or written before the player's answer
/// (events wait in memory for it); a no drops everything and keeps nothing.
/// A failing endpoint is tried again no sooner than `retryWait` and is one
/// warning, however long it fails. Nothing here waits on the network or the
/// disk on the calling thread.
class AnalyticsSink final : public Analytics
{
public:
    /// `storage` may be null: the queue then lives only as long as the game.
    AnalyticsSink(AnalyticsSinkOptions options, std::unique_ptr<AnalyticsTransport> transport,
                  std::unique_ptr<AnalyticsStorage> storage);
    /// Ends a send in progress and keeps what is unsent.
    ~AnalyticsSink() override;
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    /// Answers Available on the next Pump.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name) override;
    void LogAppOpen() override;
    bool AsksConsent() const override { return true; }
    void SetSharing(bool share, const std::string& installId) override;

    /// The language events are now reported with (the one the game shows).
    void SetLanguage(const std::string& language);
    /// Once a frame: delivers the dependency answers; without a worker, also
    /// writes the queue and starts a send that is due.
    void Pump();
    /// The game went out of sight and may not come back: the queue is written
    /// now and its events handed to the transport to send on leaving. They stay
    /// queued until a send is answered (the collector drops a second copy).
    void Leaving();

    /// Events waiting to be sent (tests).
    size_t Waiting() const;
    /// Whether a send has been started and not yet answered (tests).
    bool Sending() const;

    static constexpr const char* kAppOpen = "app_open";

private:
    enum class Sharing
    {
        Unanswered,
        On,
        Off
    };
    using Lock = std::unique_lock<std::mutex>;

    void Enqueue(const std::string& name);
    /// Keeps the newest `maxKept`; says so once a run when some were dropped.
    void Trim(Lock& lock);
    void WarnFull();
    /// One round of the slow work, from the worker or Pump; unlocks around it.
    void Work(Lock& lock);
    void Answered(const PostAnswer& answer, int64_t lastSeq, size_t count);
    /// How many events from the front go in one batch: one version and language.
    size_t BatchSize() const;
    void Loop();
    double Now() const;

    AnalyticsSinkOptions options_;
    std::unique_ptr<AnalyticsTransport> transport_;
    std::unique_ptr<AnalyticsStorage> storage_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Sharing sharing_ = Sharing::Unanswered;
    std::string installId_;
    std::string language_ = "en";
    std::vector<QueuedEvent> held_; ///< before the answer: in memory only, no sequence numbers yet
    KeptQueue queue_;
    bool loaded_ = false;      ///< storage read since sharing was turned on
    bool dirty_ = false;       ///< the queue changed since it was last written
    bool clear_ = false;       ///< the storage is to be emptied
    bool sending_ = false;     ///< a batch is out, its answer not in
    double firstWaiting_ = -1; ///< when the oldest unsent event of this run was queued
    double nextTry_ = 0;
    int failures_ = 0;
    bool warnedSend_ = false, warnedStore_ = false, warnedFull_ = false;
    bool stop_ = false;
    std::vector<std::function<void(DependencyStatus)>> checks_;
    std::thread worker_;
};
