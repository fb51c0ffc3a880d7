#pragma once
#include "store/SaveLock.h"
#include "store/SaveStore.h"
#include "store/SqliteFile.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <string>

namespace store {

/// The writing side of a store: the file open for writing and the writes that
/// failed commits left over. Set up at open, then used by one thread at a time
/// (the committer's); the counters may be read from any thread.
class Writer
{
public:
    explicit Writer(const StoreOptions& options) : options_(options) {}

    /// Commits `batch` with whatever earlier attempts left over; what fails is
    /// kept for the next attempt.
    void Attempt(Batch batch);
    /// Writes of failed attempts wait to be tried again.
    bool Carrying() const { return !carried_.empty(); }
    long Commits() const { return commits_.load(std::memory_order_relaxed); }
    /// The last attempt left writes unsaved.
    bool Failing() const { return failing_.load(); }
    const StoreOptions& options() const { return options_; }

    std::filesystem::path path;
    SaveLock lock; ///< held from the open to the last commit
    SaveFile file;
    bool mayRetry = false;  ///< reattach to the file when it could not be written (never over a broken one)
    bool backupDue = false; ///< write the backup after the first commit of play

private:
    StoreOptions options_;
    std::map<std::string, int> carried_;
    std::atomic<long> commits_{0};
    std::atomic<bool> failing_{false};
};

} // namespace store
