#include "store/SaveLock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace store {

namespace {
std::function<bool(const fs::path&)> platformLock;
} // namespace

void SaveLock::SetPlatformLock(std::function<bool(const fs::path&)> heldElsewhere)
{
    platformLock = std::move(heldElsewhere);
}

fs::path SaveLock::LockFile(const fs::path& save)
{
    fs::path p = save;
    p += ".lock";
    return p;
}

SaveLock::SaveLock(const fs::path& save)
{
    // A lock of its own, not on the save: a restore renames the save, and a
    // lock on the old file would not cover the new one.
    if (platformLock && platformLock(save)) {
        state_ = State::InUse;
        return;
    }
    const fs::path file = LockFile(save);
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0)
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0)
        return;
    int rc;
    do
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

SaveLock::~SaveLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::Unavailable))
{
}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
    }
    return *this;
}

} // namespace store
