#pragma once
#include "engine/Compat.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What happened when the store was opened and how saving goes; every scene
/// shows `notice` while it is not empty.
struct StoreStatus
{
    enum class Kind
    {
        InMemory,            ///< no file asked for (tests, simulator)
        Ok,                  ///< file opened and loaded
        RecoveredFromBackup, ///< the file was unreadable, moved aside; the last good backup was loaded
        StartedFresh,        ///< the file was unreadable, moved aside; no backup, starting from nothing
        Unwritable,          ///< the location cannot be written; playing on in memory
        InUse,               ///< another game has the save open; this one plays on in memory and saves nothing
    };
    Kind kind = Kind::InMemory;
    std::string notice;       ///< one line for the player, empty when all is well
    std::string noticeId;     ///< the notice's id in the texts table ("save.failing" ...), for its translations
    std::string movedAside;   ///< where an unreadable file was put, if anywhere
    bool savingFails = false; ///< writes are not reaching the disk (the store keeps trying)
};

/// How a store opened on a file commits and waits.
struct StoreOptions
{
    /// Commits on a writer thread; false: at hand-over, on the calling thread
    /// (what a build without threads does).
    bool threaded = BRICKFIELD_THREADS != 0;
    /// How long an open or a commit waits for a lock another program holds on the file.
    std::chrono::milliseconds busyTimeout{2000};
    /// How often writes that did not reach the disk are tried again.
    std::chrono::milliseconds retryInterval{2000};
};

/// The persistent store of 32-bit integers under text keys. Reads and writes
/// hit an in-memory map on the main thread; the keys written since the last
/// commit are committed (by a writer thread, or inline) at most every 250 ms
/// and at once when asked.
class SaveStore
{
public:
    // --- what the game calls: the current store ---
    static int ReadInt(std::string_view key, int fallback);
    /// Later reads in the same frame see the value.
    static void WriteInt(std::string_view key, int value);
    /// The installed store; a private in-memory one when none is installed.
    static SaveStore& Current();
    /// Installs `store` (not owned) as the current store; null restores the private one.
    static void SetCurrent(SaveStore* store);

    // --- making stores ---
    static std::unique_ptr<SaveStore> InMemory();
    /// Opens (or creates) the file. Never throws: an unreadable file is moved
    /// aside, an unwritable place gives an in-memory store; status() tells.
    static std::unique_ptr<SaveStore> Open(const std::filesystem::path& file, const StoreOptions& options = {});
    /// A store for a place that keeps nothing (a browser without storage): it
    /// plays from memory and its notice says the progress ends with the game.
    static std::unique_ptr<SaveStore> NotKept();
    /// $XDG_DATA_HOME/brickfield/save.db, or ~/.local/share/brickfield/save.db.
    static std::filesystem::path DefaultPath();

    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    int Read(std::string_view key, int fallback) const;
    void Write(std::string_view key, int value);

    /// Once per frame: hands the keys written since the last hand-over to the
    /// writer when 250 ms have passed, and brings the notice up to date. Never
    /// waits on the disk.
    void EndOfFrame(double unscaledNow);
    /// Hands the pending writes over now (stage end, purchase, scene load, focus loss).
    void CommitSoon();
    /// Hands over and waits until the writer has tried to put everything on disk
    /// (exit); false when some of it is not there.
    bool Flush();
    /// A store committing inline (no threads) commits on the frame loop, at
    /// hand-over; this runs after each such commit (the browser then copies the
    /// file to its storage).
    void SetOnCommit(std::function<void()> committed);
    /// The storage under the file (the browser's) could not keep the last copy,
    /// or can again: the notice follows as it does for the file's own writes.
    void SetStorageBelowFailing(bool failing);

    const StoreStatus& status() const;
    /// Every key and value, sorted by key.
    std::vector<std::pair<std::string, int>> Entries() const;
    uint64_t ContentHash() const;
    /// Commits that reached the disk so far (tests, benchmarks).
    long CommitCount() const;

private:
    SaveStore();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// a + b clamped to the range of a 32-bit signed integer (coin balances never wrap).
int SaturatingAdd(int a, long long b);
/// a × b clamped the same way (tallies of huge counts never wrap).
int SaturatingMul(int a, long long b);
