/*
 * Collects events, keeps them in storage and sends them in batches, oldest first, once the player
 * has agreed to share. Enqueue holds events until there is a yes and the kept queue is loaded;
 * Work then loads, stores and posts, and Answered removes what was delivered or refused. Work runs
 * on the worker's Loop or, without a thread, inside Pump. One mutex guards the shared state and is
 * released around Work's storage and transport calls, so the state is checked again after them.
 */
#include "platform/AnalyticsSink.h"

#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

/// Answers that say the batch itself is wrong: sending it again would only be refused again.
bool Refused(int status)
{
    return status == 400 || status == 413 || status == 415 || status == 422;
}

std::string Seconds(double s)
{
    return std::to_string(static_cast<long>(std::lround(s))) + " s";
}

/// Beacons are small: a browser refuses to carry much more than this for a page that is leaving.
constexpr size_t kLeavingBytes = 60 * 1024;

} // namespace

AnalyticsSink::AnalyticsSink(AnalyticsSinkOptions options, std::unique_ptr<AnalyticsTransport> transport,
                             std::unique_ptr<AnalyticsStorage> storage)
    : options_(std::move(options)), transport_(std::move(transport)), storage_(std::move(storage))
{
    // The steady clock measures waits, so a change of the system time cannot stretch or cut them;
    // the wall clock only stamps events and seeds sequence numbers.
    if (!options_.clock)
        options_.clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    if (!options_.wallMs)
        options_.wallMs = [] {
            return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
        };
    options_.maxKept = std::max<size_t>(options_.maxKept, 1);
    // At least 1, or BatchSize would give 0 and Work would read the event before the first.
    options_.maxBatch = std::max<size_t>(options_.maxBatch, 1);
#if BRICKFIELD_THREADS
    // Started last, because Loop uses the options, transport and storage straight away.
    if (options_.threaded)
        worker_ = std::thread([this] { Loop(); });
#else
    // With no worker to be had, Pump has to do the work whatever the options ask for.
    options_.threaded = false;
#endif
}

// The lock is let go before the join, since the worker needs it to see `stop_` and finish. Abort
// comes before the join because the worker may be inside Post.
AnalyticsSink::~AnalyticsSink()
{
    {
        Lock lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (transport_)
        transport_->Abort();
    if (worker_.joinable())
        worker_.join();
    // What is unsent waits for the next run.
    Lock lock(mutex_);
    // Carries out a no that Work has not reached yet, so the kept events go even when the program
    // ends right after it.
    if (clear_ && storage_)
        storage_->Clear();
    // Without `loaded_` the queue in memory is not yet the kept one, and storing it would
    // overwrite events never read.
    if (dirty_ && sharing_ == Sharing::On && loaded_ && storage_) {
        std::string error;
        if (!storage_->Store(EncodeQueue(queue_), error))
            Log::Warning("analytics: the unsent events could not be kept in " + storage_->Where() + ": " + error);
    }
}

double AnalyticsSink::Now() const
{
    return options_.clock();
}

// Only notes the callback; the next Pump calls it, on the thread that pumps.
void AnalyticsSink::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done)
{
    Lock lock(mutex_);
    checks_.push_back(std::move(done));
}

void AnalyticsSink::LogEvent(const std::string& name)
{
    Enqueue(name);
}

void AnalyticsSink::LogAppOpen()
{
    Enqueue(kAppOpen);
}

// After a no the event is dropped. Before an answer, or before the kept queue is loaded, it waits
// in `held_` with number 0, since the next free number is not known yet. Otherwise it is numbered
// and queued at once.
void AnalyticsSink::Enqueue(const std::string& name)
{
    Lock lock(mutex_);
    if (sharing_ == Sharing::Off)
        return;
    QueuedEvent e{name, 0, options_.wallMs(), options_.version, language_};
    if (sharing_ == Sharing::Unanswered || !loaded_) {
        held_.push_back(std::move(e));
        if (held_.size() > options_.maxKept) {
            held_.erase(held_.begin());
            WarnFull();
        }
        wake_.notify_all();
        return;
    }
    e.seq = queue_.nextSeq++;
    queue_.events.push_back(std::move(e));
    // The time from which the batch wait is counted; negative while nothing is queued. Later
    // events do not push it back.
    if (firstWaiting_ < 0)
        firstWaiting_ = Now();
    dirty_ = true;
    Trim(lock);
    wake_.notify_all();
}

// The unused parameter makes callers show that they hold the lock. With `maxKept` 100 and 103
// events, the first 3 go, even if they are part of a batch on its way.
void AnalyticsSink::Trim(Lock&)
{
    if (queue_.events.size() <= options_.maxKept)
        return;
    const size_t drop = queue_.events.size() - options_.maxKept;
    queue_.events.erase(queue_.events.begin(), queue_.events.begin() + static_cast<std::ptrdiff_t>(drop));
    WarnFull();
}

void AnalyticsSink::WarnFull()
{
    if (!warnedFull_) {
        warnedFull_ = true;
        Log::Warning("analytics: more than " + std::to_string(options_.maxKept) +
                     " events unsent; the oldest are dropped");
    }
}

// A no empties the memory here, but leaves the storage to Work through `clear_`, so the caller
// does not wait for the disk. A yes does not reset `clear_`, so the old events are still removed.
void AnalyticsSink::SetSharing(bool share, const std::string& installId)
{
    Lock lock(mutex_);
    if (share) {
        installId_ = installId;
        sharing_ = Sharing::On;
    } else {
        sharing_ = Sharing::Off;
        installId_.clear();
        held_.clear();
        queue_ = {};
        loaded_ = false;
        dirty_ = false;
        clear_ = true;
        firstWaiting_ = -1;
    }
    wake_.notify_all();
}

void AnalyticsSink::SetLanguage(const std::string& language)
{
    // Events already logged keep the language they were logged with.
    Lock lock(mutex_);
    if (!language.empty())
        language_ = language;
}

void AnalyticsSink::Pump()
{
    std::vector<std::function<void(DependencyStatus)>> checks;
    {
        Lock lock(mutex_);
        // Taken out under the lock but called after it is released, so a callback may log an event
        // or add another check without a deadlock.
        checks.swap(checks_);
        if (!options_.threaded)
            Work(lock);
    }
    for (auto& done : checks)
        if (done)
            done(DependencyStatus::Available);
}

// A batch states one version and one language, so it ends where either changes: with languages en,
// en, ja the first batch has 2 events.
size_t AnalyticsSink::BatchSize() const
{
    const auto& events = queue_.events;
    size_t n = 0;
    while (n < events.size() && n < options_.maxBatch && events[n].version == events[0].version &&
           events[n].language == events[0].language)
        ++n;
    return n;
}

// Called with the lock held and returns with it held, though it lets go of it on the way. Each
// round clears, loads, stores and then sends, in that order.
void AnalyticsSink::Work(Lock& lock)
{
    if (stop_)
        return;
    // A no empties the storage before anything is read from it again, even when a yes followed at once.
    if (clear_) {
        // Reset before unlocking, so a second no that comes during Clear sets it again and is not
        // lost.
        clear_ = false;
        if (storage_) {
            lock.unlock();
            storage_->Clear();
            lock.lock();
        }
    }
    if (sharing_ == Sharing::On && !loaded_) {
        std::string text;
        if (storage_) {
            lock.unlock();
            text = storage_->Load();
            lock.lock();
            if (sharing_ != Sharing::On)
                return; // turned off meanwhile: what was read is not kept
        }
        KeptQueue kept;
        std::string error;
        if (!text.empty()) {
            if (auto decoded = DecodeQueue(text, error))
                kept = std::move(*decoded);
            else
                Log::Warning("analytics: " + storage_->Where() + " is not a queue of events (" + error +
                             "); starting a new one");
        }
        // Never below the clock's milliseconds: a lost queue file cannot make an
        // installation send a sequence number it has sent before.
        kept.nextSeq = std::max(kept.nextSeq, options_.wallMs());
        // Noted before the held events join, as only events from an earlier run skip the batch
        // wait.
        const bool earlier = !kept.events.empty();
        queue_ = std::move(kept);
        loaded_ = true;
        // Held events are numbered after the kept ones, in the order they were logged, which keeps
        // the queue ascending.
        for (QueuedEvent& e : held_) {
            e.seq = queue_.nextSeq++;
            queue_.events.push_back(std::move(e));
        }
        dirty_ = dirty_ || !held_.empty();
        held_.clear();
        Trim(lock);
        // Events from an earlier run have waited long enough.
        if (!queue_.events.empty())
            firstWaiting_ = earlier ? Now() - options_.batchWait : Now();
    }
    if (dirty_ && sharing_ == Sharing::On && storage_) {
        const std::string text = EncodeQueue(queue_);
        // Reset before the write, so an event logged meanwhile sets it again and is stored in the
        // next round.
        dirty_ = false;
        lock.unlock();
        std::string error;
        const bool kept = storage_->Store(text, error);
        lock.lock();
        if (!kept && !warnedStore_) {
            warnedStore_ = true;
            Log::Warning("analytics: the unsent events could not be kept in " + storage_->Where() + ": " + error +
                         "; they wait in memory");
        }
        if (clear_) { // turned off while writing: the file just written goes too
            clear_ = false;
            lock.unlock();
            storage_->Clear();
            lock.lock();
        }
    }
    if (sharing_ == Sharing::On && !loaded_)
        return; // turned off and on again while writing: the next round reads afresh
    // A batch leaves when it is full or its wait is over, one at a time and not before `nextTry_`.
    // With `maxBatch` 20 and `batchWait` 30, 3 events wait out the 30 seconds while 20 go at once.
    const double now = Now();
    if (sharing_ != Sharing::On || !loaded_ || sending_ || queue_.events.empty() || now < nextTry_ ||
        (queue_.events.size() < options_.maxBatch && now - firstWaiting_ < options_.batchWait) || !transport_)
        return;
    const size_t n = BatchSize();
    const std::string body = EncodeBatch(installId_, queue_.events.data(), n);
    // Events may be added or trimmed while the batch is under way, so the answer is matched by
    // sequence number and not by position.
    const int64_t lastSeq = queue_.events[n - 1].seq;
    // Set before unlocking, so no other round posts the same events. Answered takes the mutex
    // itself and would deadlock if Post called it with the lock still held.
    sending_ = true;
    lock.unlock();
    transport_->Post(body, [this, lastSeq, n](const PostAnswer& answer) { Answered(answer, lastSeq, n); });
    lock.lock();
}

void AnalyticsSink::Answered(const PostAnswer& answer, int64_t lastSeq, size_t count)
{
    {
        Lock lock(mutex_);
        sending_ = false;
        // After a no the queue is already gone, so there is nothing to remove or to try again.
        if (stop_ || sharing_ != Sharing::On) {
            wake_.notify_all();
            return;
        }
        const double now = Now();
        const bool ok = answer.status >= 200 && answer.status < 300;
        // A refused batch is dropped as well; left at the front, it would hold up all events
        // behind it.
        if (ok || Refused(answer.status)) {
            auto& events = queue_.events;
            // Relies on ascending numbers: with `lastSeq` 12 and 10 to 15 queued, 13 to 15 stay.
            // If Trim has already dropped 10 to 12, nothing more is lost.
            events.erase(events.begin(), std::find_if(events.begin(), events.end(),
                                                      [lastSeq](const QueuedEvent& e) { return e.seq > lastSeq; }));
            dirty_ = true;
            // More than one batch waiting: the rest follows at once.
            firstWaiting_ = events.empty() ? -1 : now - options_.batchWait;
        }
        if (ok) {
            failures_ = 0;
            nextTry_ = now;
            if (warnedSend_)
                Log::Info("analytics: " + options_.endpoint + " takes events again");
            warnedSend_ = false;
        } else {
            ++failures_;
            // The wait doubles with each failure in a row: from a `retryWait` of 30 it goes 30,
            // 60, 120, up to `maxRetryWait`. The exponent stops at 16.
            const double wait =
                std::min(options_.retryWait * std::pow(2.0, std::min(failures_ - 1, 16)), options_.maxRetryWait);
            // Holds the wait at `retryWait` or more, even if `maxRetryWait` is set lower.
            nextTry_ = now + std::max(wait, options_.retryWait);
            if (!warnedSend_) {
                warnedSend_ = true;
                const std::string why = answer.status ? "answer " + std::to_string(answer.status) : answer.error;
                Log::Warning("analytics: could not send to " + options_.endpoint + " (" + why + "); " +
                             (Refused(answer.status) ? std::to_string(count) + " events it refused are dropped, "
                                                     : std::to_string(queue_.events.size()) + " events kept, ") +
                             "trying again in " + Seconds(nextTry_ - now) + " and no more warnings until it works");
            }
        }
    }
    wake_.notify_all();
}

// Stores first, then hands over as many batches as will go without waiting for answers. The events
// stay in the queue, so they may be sent again later; their sequence numbers let a collector drop
// the second copy.
void AnalyticsSink::Leaving()
{
    Lock lock(mutex_);
    if (sharing_ != Sharing::On || !loaded_)
        return;
    if (dirty_ && storage_) {
        std::string error;
        if (storage_->Store(EncodeQueue(queue_), error))
            dirty_ = false;
    }
    if (!transport_)
        return;
    size_t at = 0, bytes = 0;
    const auto& events = queue_.events;
    while (at < events.size()) {
        size_t n = 0;
        while (at + n < events.size() && n < options_.maxBatch && events[at + n].version == events[at].version &&
               events[at + n].language == events[at].language)
            ++n;
        const std::string body = EncodeBatch(installId_, events.data() + at, n);
        bytes += body.size();
        // The limit covers all the batches together: after one of 40 KiB, another of 30 KiB is not
        // sent.
        if (bytes > kLeavingBytes || !transport_->SendOnLeaving(body))
            break;
        at += n;
    }
}

// The worker's life: a round of Work, then a sleep until something is due. The lock is held except
// while Work releases it or the wait sleeps.
void AnalyticsSink::Loop()
{
    Lock lock(mutex_);
    while (!stop_) {
        Work(lock);
        if (stop_)
            break;
        double wait = 60;
        if (sharing_ == Sharing::On && !sending_ && !queue_.events.empty()) {
            double due = nextTry_;
            // A full batch need not wait for `firstWaiting_`, only for the pause after a failure.
            if (queue_.events.size() < options_.maxBatch)
                due = std::max(due, firstWaiting_ + options_.batchWait);
            // The lower bound keeps a time already past from turning the loop into a busy one.
            wait = std::clamp(due - Now(), 0.01, 60.0);
        } else if (sharing_ == Sharing::On && !loaded_) {
            wait = 0.01;
        }
        // With nowhere to send, queued events would stay due and wake the loop every 10 ms.
        if (!transport_)
            wait = 60;
        // Woken early by a new event, an answer, the player's say or the end.
        if (!dirty_ && !clear_)
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
    }
}

// Counts events still held back and those in a batch under way, which leave the queue only once
// answered.
size_t AnalyticsSink::Waiting() const
{
    Lock lock(mutex_);
    return queue_.events.size() + held_.size();
}

bool AnalyticsSink::Sending() const
{
    Lock lock(mutex_);
    return sending_;
}
