/*
 * Reads a text file line by line under size limits, and writes or appends a block of bytes, using
 * POSIX calls directly. Both functions open first, then check through the open descriptor that it
 * is a regular file, and report failure as false plus a message.
 */
#include "engine/FileIo.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Descriptor
{
    // Closed on leaving the scope; -1 means there is nothing to close.
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string OpenFailure(int error)
{
    switch (error) {
    case ENOENT:
        return "missing file";
    case ENOTDIR:
        return "missing file (a part of its path is not a folder)";
    case ELOOP:
        return "a loop of symbolic links";
    case EACCES:
        return "no permission";
    // With O_NONBLOCK, opening a pipe for writing fails this way when nobody is reading it.
    case ENXIO:
        return "is not a regular file";
    default:
        return std::strerror(error);
    }
}

} // namespace

bool ReadFileLines(const std::filesystem::path& file, std::string_view what, size_t maxBytes, size_t maxLineBytes,
                   const std::function<void(std::string_view line, int lineNo)>& onLine, FileFault& fault)
{
    auto fail = [&](int line, std::string message) {
        fault = {line, std::move(message)};
        return false;
    };
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the type check
    // below then turns it away.
    Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0)
        return fail(0, OpenFailure(errno));
    // Despite its layout this is a zero-initialised variable, not a type.
    struct stat info
    {
    };
    if (::fstat(in.fd, &info) != 0)
        return fail(0, std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return fail(0, "is a folder, not " + std::string(what));
    if (!S_ISREG(info.st_mode))
        return fail(0, std::string(S_ISFIFO(info.st_mode)   ? "is a pipe"
                                   : S_ISSOCK(info.st_mode) ? "is a socket"
                                                            : "is a device") +
                           ", not " + std::string(what));
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return fail(0, "too large: " + std::to_string(info.st_size) + " bytes (" + std::string(what) + " has at most " +
                           std::to_string(maxBytes) + ")");
    std::string line;
    std::vector<char> chunk(64 * 1024);
    size_t total = 0;
    int lineNo = 1;
    for (;;) {
        const ssize_t n = ::read(in.fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(lineNo, std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0)
            break;
        // The file may grow while it is read; the cap holds all the same.
        total += static_cast<size_t>(n);
        if (total > maxBytes)
            return fail(lineNo, "too large: more than " + std::to_string(maxBytes) + " bytes (" + std::string(what) +
                                    " has at most that)");
        std::string_view got(chunk.data(), static_cast<size_t>(n));
        while (!got.empty()) {
            const size_t eol = got.find('\n');
            const std::string_view piece = got.substr(0, eol);
            // Tested before appending, so the buffer stays within the limit; a line of exactly
            // maxLineBytes passes, its newline not counted.
            if (line.size() + piece.size() > maxLineBytes)
                return fail(lineNo, "line longer than " + std::to_string(maxLineBytes) + " bytes");
            line.append(piece);
            if (eol == std::string_view::npos)
                break;
            onLine(line, lineNo);
            line.clear();
            ++lineNo;
            got.remove_prefix(eol + 1);
        }
    }
    // A last line without a newline still counts, while a file that ends in one yields no extra
    // empty line.
    if (!line.empty())
        onLine(line, lineNo);
    return true;
}

bool WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, bool append, std::string& error)
{
    // O_TRUNC empties an existing file at the open, so a later failure leaves only what was
    // written up to then.
    const int mode = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
    Descriptor out{::open(file.c_str(), mode, 0644)};
    if (out.fd < 0) {
        const int e = errno;
        // As O_CREAT makes a missing file, ENOENT here points to the folder and needs its own
        // message.
        error = e == ENOENT ? "its folder does not exist" : e == EISDIR ? "is a folder" : OpenFailure(e);
        return false;
    }
    struct stat info
    {
    };
    if (::fstat(out.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    size_t done = 0;
    // One write may take only part: if 6 of 10 bytes go, the next call offers the other 4. Writing
    // nothing is reported as a full disk.
    while (done < bytes.size()) {
        const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = "only " + std::to_string(done) + " of " + std::to_string(bytes.size()) +
                    " bytes written: " + std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const int fd = out.fd;
    // Closed by hand because close can report a delayed write error. The descriptor is given up
    // first so the destructor does not close it again.
    out.fd = -1;
    if (::close(fd) != 0) {
        error = std::string("the write did not complete: ") + std::strerror(errno);
        return false;
    }
    return true;
}
