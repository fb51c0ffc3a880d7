/*
 * Makes sound clips by id and shares each among the threads that ask for it. An entry goes from
 * queued to making to holding a clip; mutex_ guards these steps but is let go while a clip is
 * synthesized and while callbacks run. Get makes a missing clip on the spot, whereas PrefetchThen
 * queues it for the worker or MakeNext. Finished clips go through Land, which counts their bytes,
 * wakes waiting threads and runs the callbacks.
 */
#include "sound/ClipCache.h"

#include <algorithm>
#include <utility>

ClipCache::ClipCache(Synthesizer synthesize, bool worker)
    : synthesize_(synthesize ? std::move(synthesize) : Synthesizer(SynthesizeClip)), ownSynthesis_(!synthesize),
      workerWanted_(worker)
{
}

ClipCache::~ClipCache()
{
    Close();
}

void ClipCache::Close()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued clips never start now; their entries go too, so a later Get makes them here.
        for (const std::string& id : queue_)
            if (auto it = entries_.find(id); it != entries_.end() && !it->second.clip && !it->second.making)
                entries_.erase(it);
        queue_.clear();
        // A clip made in slices is dropped half made: nothing waits for it now.
        if (slice_) {
            entries_.erase(sliceId_);
            slice_.reset();
            sliceId_.clear();
        }
    }
    // stopping_ was set under the lock, so the woken worker sees it and leaves its loop.
    queued_.notify_all();
    // Callbacks can run on the worker and may call Close; a thread must not join itself.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
}

std::size_t ClipCache::Queued() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::shared_ptr<const PcmClip> ClipCache::Get(std::string_view id)
{
    std::unique_lock lock(mutex_);
    // Looks the entry up afresh after every wait: made_ signals the end of any clip, and the entry
    // may be gone by then. If its making failed, the waiting thread finds no entry and makes the
    // clip itself.
    for (;;) {
        auto it = entries_.find(id);
        if (it == entries_.end())
            return Make(lock, std::string(id));
        Entry& e = it->second;
        if (e.clip)
            return e.clip;
        if (e.making) {
            if (slice_ && sliceId_ == id)
                return FinishSlice(lock); // nobody else would finish it
            made_.wait(lock);
            continue;
        }
        // Queued, not started: make it here rather than wait behind the queue.
        std::string key = it->first;
        queue_.erase(std::remove(queue_.begin(), queue_.end(), key), queue_.end());
        return Make(lock, key);
    }
}

std::shared_ptr<const PcmClip> ClipCache::TryGet(std::string_view id) const
{
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.clip;
}

void ClipCache::Prefetch(std::string_view id)
{
    PrefetchThen(id, nullptr);
}

void ClipCache::PrefetchThen(std::string_view id, std::function<void(std::shared_ptr<const PcmClip>)> ready)
{
    std::unique_lock lock(mutex_);
    auto it = entries_.find(id);
    if (it != entries_.end() && it->second.clip) {
        auto clip = it->second.clip;
        // Unlocked first, so the callback may call back into the cache. The local copy keeps the
        // clip alive even if it is released meanwhile.
        lock.unlock();
        if (ready)
            ready(std::move(clip));
        return;
    }
    if (it == entries_.end()) {
        if (stopping_)
            return;
        // The entry marks the id as on its way, so a second request adds its callback here rather
        // than a second place in the queue.
        it = entries_.emplace(std::string(id), Entry{}).first;
        queue_.push_back(it->first);
        StartWorker();
        queued_.notify_one();
    }
    if (ready)
        it->second.then.push_back(std::move(ready));
}

void ClipCache::Release(std::string_view id)
{
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.making)
        return;
    // An entry that is neither made nor being made can only be queued, so its id leaves the queue
    // with it.
    if (it->second.clip)
        bytes_ -= it->second.clip->Bytes();
    else
        queue_.erase(std::remove(queue_.begin(), queue_.end(), it->first), queue_.end());
    entries_.erase(it);
}

void ClipCache::ReleaseAll()
{
    std::lock_guard lock(mutex_);
    queue_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Left in place, because whoever is making the clip will put it there together with its
        // callbacks.
        if (it->second.making) {
            ++it;
            continue;
        }
        if (it->second.clip)
            bytes_ -= it->second.clip->Bytes();
        it = entries_.erase(it);
    }
}

std::size_t ClipCache::BytesHeld() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t ClipCache::PeakBytes() const
{
    std::lock_guard lock(mutex_);
    return peak_;
}

std::shared_ptr<const PcmClip> ClipCache::Make(std::unique_lock<std::mutex>& lock, const std::string& id)
{
    // Called with the lock held, and returns or throws with it held. The mark is set before
    // unlocking, so other threads wait for this clip instead of starting their own.
    entries_[id].making = true;
    lock.unlock();
    std::shared_ptr<const PcmClip> clip;
    try {
        clip = std::make_shared<const PcmClip>(synthesize_(id));
    } catch (...) {
        lock.lock();
        // Erasing the entry also drops its callbacks. Without the wake-up, threads waiting for
        // this clip would sleep on.
        entries_.erase(id);
        made_.notify_all();
        throw;
    }
    lock.lock();
    Land(lock, id, clip);
    return clip;
}

void ClipCache::Land(std::unique_lock<std::mutex>& lock, const std::string& id,
                     const std::shared_ptr<const PcmClip>& clip)
{
    Entry& e = entries_[id];
    e.making = false;
    e.clip = clip;
    bytes_ += clip->Bytes();
    // The peak never falls: 300 bytes held plus a clip of 200 gives a peak of 500, which stays
    // after the clip is released.
    peak_ = std::max(peak_, bytes_);
    // Moved out before unlocking, since another thread may release the entry while the callbacks
    // run.
    auto then = std::move(e.then);
    e.then.clear();
    made_.notify_all();
    lock.unlock();
    for (auto& ready : then)
        ready(clip);
    lock.lock();
}

std::shared_ptr<const PcmClip> ClipCache::FinishSlice(std::unique_lock<std::mutex>& lock)
{
    // With slice_ taken and the entry still marked as making, another Get for this id waits on
    // made_ until Land.
    std::unique_ptr<ClipMaking> making = std::move(slice_);
    const std::string id = std::move(sliceId_);
    lock.unlock();
    while (!making->Advance(std::chrono::steady_clock::duration::max())) {
    }
    auto clip = std::make_shared<const PcmClip>(making->Take());
    lock.lock();
    Land(lock, id, clip);
    return clip;
}

void ClipCache::StartWorker()
{
#if BRICKFIELD_THREADS
    // Started by the first queued clip, so a cache used only through Get has no thread. The caller
    // holds mutex_, which keeps two requests from both starting one.
    if (workerWanted_ && !worker_.joinable())
        worker_ = std::thread([this] { Work(); });
#else
    (void)workerWanted_; // no threads: the frame loop makes every clip
#endif
}

bool ClipCache::MakeNext(std::chrono::steady_clock::duration budget)
{
    std::unique_lock lock(mutex_);
    while (!slice_) {
        if (queue_.empty() || stopping_)
            return false;
        std::string id = std::move(queue_.front());
        queue_.pop_front();
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.clip || it->second.making)
            continue;
        if (!ownSynthesis_) {
            try {
                Make(lock, id); // another synthesizer cannot be sliced: made whole
            } catch (...) {
                // As on the worker: whoever asks next tries again.
            }
            return true;
        }
        it->second.making = true;
        slice_ = std::make_unique<ClipMaking>(id);
        sliceId_ = std::move(id);
    }
    ClipMaking* making = slice_.get();
    lock.unlock();
    const bool done = making->Advance(budget);
    lock.lock();
    if (done && slice_.get() == making) {
        auto clip = std::make_shared<const PcmClip>(slice_->Take());
        slice_.reset();
        Land(lock, std::exchange(sliceId_, {}), clip);
    }
    // True means there was work, not that a clip is ready: one needing 10 ms at a budget of 4 ms
    // takes about three calls, each returning true.
    return true;
}

void ClipCache::Work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition is tested before sleeping, so a clip queued while the worker was busy is
        // not missed.
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        std::string id = std::move(queue_.front());
        queue_.pop_front();
        auto it = entries_.find(id);
        // Starts only an entry that still waits; Get may have taken the clip over.
        if (it == entries_.end() || it->second.clip || it->second.making)
            continue;
        try {
            Make(lock, id);
        } catch (...) {
            // Out of memory, most likely; whoever asks next tries again.
        }
    }
}
