#pragma once
#include "store/SqliteFile.h"

#include <functional>
#include <memory>

namespace store {

class Writer;

/// Takes the store's writes from the main thread to the writer: on a thread
/// of its own, or at once on the main thread (a build without threads, whose
/// file lives in memory until the page copies it out).
class Committer
{
public:
    virtual ~Committer() = default;
    /// Main thread; never waits on the disk when threaded.
    virtual void HandOver(Batch batch) = 0;
    /// Main thread, once a frame: the inline committer tries again, now and
    /// then, what failed, and the copy the storage below refused (`belowFailing`).
    virtual void Tick(double unscaledNow, bool belowFailing) = 0;
    /// Until every hand-over so far has been attempted.
    virtual void Wait() = 0;
    /// What was handed over is attempted, then nothing more.
    virtual void Stop() = 0;
};

/// `committed` runs on the main thread after each inline attempt (the browser
/// copies the file to its storage then); the threaded committer never runs it.
std::unique_ptr<Committer> MakeCommitter(Writer& writer, bool threaded, const std::function<void()>& committed);

} // namespace store
