/*
 * Carries batches of key writes to a Writer in one of two ways: inline, where the hand-over itself
 * makes the attempt, or through a thread that merges queued batches and attempts them outside its
 * lock. Writes the writer still carries after a failure are tried again from Tick in the first
 * case and after a timed wait in the second. The writer is held by reference and must outlive the
 * committer.
 */
#include "store/Committer.h"

#include "engine/Compat.h"

#include "store/SaveWriter.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace store {

namespace {

std::chrono::duration<double> Seconds(std::chrono::milliseconds ms)
{
    return std::chrono::duration<double>(ms);
}

class InlineCommitter final : public Committer
{
public:
    InlineCommitter(Writer& writer, const std::function<void()>& committed) : writer_(writer), committed_(committed) {}

    void HandOver(Batch batch) override
    {
        writer_.Attempt(std::move(batch));
        if (committed_)
            committed_();
    }

    void Tick(double now, bool belowFailing) override
    {
        // With an interval of 2000 ms, a retry at 10.0 makes the next one due at 12.0.
        const bool due = now - lastRetry_ >= Seconds(writer_.options().retryInterval).count();
        if (due && belowFailing && !writer_.Carrying() && committed_) {
            // The file took every write; only the copy under it was refused: copy again.
            lastRetry_ = now;
            committed_();
            return;
        }
        if (!writer_.Carrying() || !due)
            return;
        lastRetry_ = now;
        // An empty batch adds nothing new; the attempt is for what the writer still carries.
        writer_.Attempt({});
        if (committed_ && !writer_.Carrying())
            committed_();
    }

    void Wait() override {}
    void Stop() override {}

private:
    Writer& writer_;
    // A reference: the caller's function object must outlive this one.
    const std::function<void()>& committed_;
    double lastRetry_ = 0;
};

class ThreadedCommitter final : public Committer
{
public:
    explicit ThreadedCommitter(Writer& writer) : writer_(writer)
    {
#if BRICKFIELD_THREADS
        // Started in the body, once the mutex and conditions declared after `thread_` exist for
        // Loop to use.
        thread_ = std::thread([this] { Loop(); });
#endif
    }
    ~ThreadedCommitter() override
    {
        Stop();
    }

    void HandOver(Batch batch) override
    {
        {
            std::lock_guard lock(mutex_);
            // The newest value wins: Coin 5, then Coin 7 before the thread wakes, leaves only 7 to
            // write.
            for (auto& [key, value] : batch)
                queued_.insert_or_assign(key, value);
            queuedUpTo_ = ++handedOver_;
        }
        wake_.notify_one();
    }

    void Tick(double, bool) override {}

    void Wait() override
    {
        std::unique_lock lock(mutex_);
        // Counts attempts, not successes, so a failing disk cannot hold the caller here; nor can a
        // thread already joined.
        done_.wait(lock, [&] { return processed_ >= handedOver_ || !thread_.joinable(); });
    }

    void Stop() override
    {
        if (!thread_.joinable())
            return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    void Loop()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // Writes left over from a failed attempt are tried again now and then, with or without new ones.
            auto due = [&] { return stopping_ || !queued_.empty(); };
            if (!writer_.Carrying())
                wake_.wait(lock, due);
            else
                wake_.wait_for(lock, writer_.options().retryInterval, due);
            if (queued_.empty() && !writer_.Carrying() && stopping_)
                break;
            Batch batch = std::move(queued_);
            queued_.clear();
            // Read under the same lock as the batch, so a hand-over or stop arriving during the
            // attempt gets another round.
            uint64_t upTo = queuedUpTo_;
            const bool last = stopping_;
            lock.unlock();

            writer_.Attempt(std::move(batch));

            lock.lock();
            processed_ = upTo;
            done_.notify_all();
            // After a stop the final attempt is not repeated, even if it fails.
            if (last)
                break;
        }
    }

    Writer& writer_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Batch queued_;            // guarded by mutex_
    uint64_t handedOver_ = 0; // guarded by mutex_
    uint64_t queuedUpTo_ = 0; // guarded by mutex_
    uint64_t processed_ = 0;  // guarded by mutex_
    bool stopping_ = false;   // guarded by mutex_
};

} // namespace

std::unique_ptr<Committer> MakeCommitter(Writer& writer, bool threaded, const std::function<void()>& committed)
{
    if (threaded && BRICKFIELD_THREADS)
        return std::make_unique<ThreadedCommitter>(writer);
    return std::make_unique<InlineCommitter>(writer, committed);
}

} // namespace store
