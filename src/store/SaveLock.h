#pragma once
#include <filesystem>
#include <functional>

namespace store {

/// One game per save: an exclusive OS lock on a file beside the save, held
/// while the store is open. The kernel drops it when the holder dies, so a
/// killed game never leaves it behind.
class SaveLock
{
public:
    enum class State
    {
        Held,        ///< this process holds the save
        InUse,       ///< another game holds it
        Unavailable, ///< no lock can be taken here (a read-only place); nothing can be written either
    };

    SaveLock() = default;
    explicit SaveLock(const std::filesystem::path& save);
    ~SaveLock();
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;

    State state() const { return state_; }
    /// The file the lock is taken on.
    static std::filesystem::path LockFile(const std::filesystem::path& save);
    /// Where files have no lock another game would see (the browser's memory
    /// file system), the platform holds the save's lock and answers here: true
    /// when another game holds it.
    static void SetPlatformLock(std::function<bool(const std::filesystem::path&)> heldElsewhere);

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

} // namespace store
