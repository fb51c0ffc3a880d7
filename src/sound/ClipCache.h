#pragma once
#include "engine/Compat.h"
#include "sound/ClipSynth.h"

#include <condition_variable>
#include <deque>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

/// Clips made on first use, or ahead of it on one worker thread (without
/// threads: by MakeNext on the frame loop), and kept until released. Safe to
/// use from any thread.
///
/// A clip handed out stays valid for as long as its holder keeps the pointer,
/// even after the cache releases it; releasing only drops the cache's own hold.
class ClipCache
{
public:
    using Synthesizer = std::function<PcmClip(std::string_view)>;

    /// Null: the game's own synthesis, which MakeNext can do in slices.
    /// `worker`: a thread makes what is asked ahead; without it, MakeNext does.
    explicit ClipCache(Synthesizer synthesize = nullptr, bool worker = BRICKFIELD_THREADS != 0);
    /// Close(), then the cache is gone.
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    /// The clip, made now on the calling thread if nobody has made it yet; if
    /// the worker is on it, waits for the worker.
    std::shared_ptr<const PcmClip> Get(std::string_view id);
    /// The clip if it is ready, else null; never waits.
    std::shared_ptr<const PcmClip> TryGet(std::string_view id) const;
    /// Queues the clip for the worker unless it is ready or on its way.
    void Prefetch(std::string_view id);
    /// Runs `ready` on the thread that makes the clip, once it is made (at once,
    /// on the calling thread, when it is ready already). Releasing the clip
    /// before it is started drops `ready` with it.
    void PrefetchThen(std::string_view id, std::function<void(std::shared_ptr<const PcmClip>)> ready);

    /// A cache without a worker: works on the queue for about `budget` on the
    /// calling thread, a piece of music over as many calls as it takes (the
    /// frame loop calls it once a frame). False when nothing waits.
    bool MakeNext(std::chrono::steady_clock::duration budget);

    /// Drops the cache's hold on a clip, or takes it off the queue; a clip being
    /// made still lands.
    void Release(std::string_view id);
    /// Drops every clip; for the game's low-memory hook.
    void ReleaseAll();

    /// Drops the queue and waits for the clip the worker has in hand. Afterwards
    /// nothing more is made ahead: prefetches of clips not ready are ignored,
    /// and Get makes a clip on the calling thread.
    void Close();
    /// Clips waiting for the worker.
    std::size_t Queued() const;

    /// Bytes of the samples the cache holds now, and the most it ever held.
    std::size_t BytesHeld() const;
    std::size_t PeakBytes() const;

private:
    struct Entry
    {
        std::shared_ptr<const PcmClip> clip;
        bool making = false;
        std::vector<std::function<void(std::shared_ptr<const PcmClip>)>> then;
    };

    void Work();
    std::shared_ptr<const PcmClip> Make(std::unique_lock<std::mutex>& lock, const std::string& id);
    /// Puts a made clip in its entry and runs what waited for it; returns with the lock held.
    void Land(std::unique_lock<std::mutex>& lock, const std::string& id, const std::shared_ptr<const PcmClip>& clip);
    /// Makes the rest of the clip being made in slices, now.
    std::shared_ptr<const PcmClip> FinishSlice(std::unique_lock<std::mutex>& lock);
    void StartWorker();

    Synthesizer synthesize_;
    bool ownSynthesis_;
    bool workerWanted_;
    std::unique_ptr<ClipMaking> slice_; ///< the clip MakeNext is making, over several calls
    std::string sliceId_;
    mutable std::mutex mutex_;
    std::condition_variable made_;
    std::condition_variable queued_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::deque<std::string> queue_;
    std::size_t bytes_ = 0;
    std::size_t peak_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};
