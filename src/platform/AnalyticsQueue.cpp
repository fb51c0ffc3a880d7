/*
 * Turns the unsent events into the text kept on disk and back, builds the JSON body of a batch,
 * and reads and replaces the queue file. EncodeQueue and DecodeQueue must agree on the header, the
 * order of the six fields and the separators. Decoding takes a text whole or not at all, so a
 * damaged file never yields part of a queue. Storing goes through a second file that takes the
 * queue's name once it is completely written.
 */
#include "platform/AnalyticsQueue.h"

#include "engine/Format.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view kHeader = "brickfield analytics queue 1";
/// A kept queue is a few hundred short lines; anything far larger is not one of ours.
constexpr size_t kMaxFileBytes = 1 << 20;

// Keeps empty parts, so "a,,b" split by a comma gives three and an empty line gives one. The parts
// are views into `line` and last no longer than its text.
std::vector<std::string_view> Split(std::string_view line, char by)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = line.find(by, start);
        parts.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The number must fill the text: "12" passes, while "", "12x", "-1" and a value too large for 64
// bits give nothing.
std::optional<int64_t> Whole(std::string_view text)
{
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < 0)
        return std::nullopt;
    return v;
}

// Bytes from 0x80 up pass, so UTF-8 text is accepted. Reading them as unsigned matters: as
// negative values they would count as below 0x20.
bool PlainField(std::string_view s, size_t limit)
{
    if (s.empty() || s.size() > limit)
        return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

void AppendJsonString(std::string& out, std::string_view s)
{
    out += JsonString(s);
}

} // namespace

// Fields are written as they stand, with no escaping, so none may hold a tab or a line break.
std::string EncodeQueue(const KeptQueue& queue)
{
    std::string out;
    out += kHeader;
    out += '\n';
    out += std::to_string(queue.nextSeq);
    out += '\n';
    for (const QueuedEvent& e : queue.events) {
        out += std::to_string(e.seq) + '\t' + std::to_string(e.timeMs) + '\t' + e.version + '\t' + e.language + '\t' +
               e.name + '\t' + e.params + '\n';
    }
    return out;
}

std::optional<KeptQueue> DecodeQueue(std::string_view text, std::string& error)
{
    if (text.size() > kMaxFileBytes) {
        error = "larger than 1 MiB";
        return std::nullopt;
    }
    std::vector<std::string_view> lines = Split(text, '\n');
    // The line break after the last line leaves one empty part at the end, which is not an event.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.size() < 2 || lines[0] != kHeader) {
        error = "not a queue of analytics events";
        return std::nullopt;
    }
    KeptQueue queue;
    const auto next = Whole(lines[1]);
    if (!next) {
        error = "line 2: not a sequence number";
        return std::nullopt;
    }
    queue.nextSeq = *next;
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = Split(lines[i], '\t');
        const auto seq = f.size() == 6 ? Whole(f[0]) : std::nullopt;
        const auto time = f.size() == 6 ? Whole(f[1]) : std::nullopt;
        // PlainField comes first because it refuses an empty field, which leaves front() and
        // back() a character to read. The params are checked for their outer braces only, not
        // parsed.
        if (!seq || !time || !PlainField(f[2], 64) || !PlainField(f[3], 16) || !PlainField(f[4], 64) ||
            !PlainField(f[5], 4096) || f[5].front() != '{' || f[5].back() != '}') {
            error = "line " + std::to_string(i + 1) + ": not an event";
            return std::nullopt;
        }
        queue.events.push_back(
            {std::string(f[4]), *seq, *time, std::string(f[2]), std::string(f[3]), std::string(f[5])});
        if (*seq >= queue.nextSeq)
            queue.nextSeq = *seq + 1;
    }
    return queue;
}

// Version and language are written once, from the first event, so the caller must pass events that
// share both. With a `count` of 0, `first` is not read.
std::string EncodeBatch(const std::string& installId, const QueuedEvent* first, size_t count)
{
    std::string out = "{\"install\":";
    AppendJsonString(out, installId);
    out += ",\"version\":";
    AppendJsonString(out, count ? first->version : "");
    out += ",\"language\":";
    AppendJsonString(out, count ? first->language : "");
    out += ",\"events\":[";
    for (size_t i = 0; i < count; ++i) {
        const QueuedEvent& e = first[i];
        if (i)
            out += ',';
        out += "{\"name\":";
        AppendJsonString(out, e.name);
        out += ",\"seq\":" + std::to_string(e.seq) + ",\"time\":" + std::to_string(e.timeMs) +
               ",\"params\":" + e.params + '}';
    }
    out += "]}";
    return out;
}

std::string FileAnalyticsStorage::Load()
{
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened reads as an empty queue, as on a first run.
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileAnalyticsStorage::Store(const std::string& text, std::string& error)
{
    // In the same directory as the queue file, so the rename stays within one file system.
    std::filesystem::path temporary = file_;
    temporary += ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // One write may take only part of the text, so the loop goes on from `written`; a call
        // interrupted by a signal is simply repeated.
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            error = n < 0 ? std::error_code(errno, std::generic_category()).message() : "nothing written";
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // On the disk before the rename, so the name never points at a file still empty after a power cut.
    const bool synced = ::fsync(fd) == 0;
    // Saved at once, since close() may change errno.
    const int syncErrno = errno;
    ::close(fd);
    if (!synced) {
        error = std::error_code(syncErrno, std::generic_category()).message();
        ::unlink(temporary.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file_, ec);
    if (ec) {
        error = ec.message();
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void FileAnalyticsStorage::Clear()
{
    // Passing `ec` keeps a failed removal from throwing, and its value is not looked at. The
    // temporary file goes too, as an interrupted Store may have left one.
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    std::filesystem::path temporary = file_;
    temporary += ".new";
    std::filesystem::remove(temporary, ec);
}

std::filesystem::path FileAnalyticsStorage::BesideSave(const std::filesystem::path& save)
{
    std::filesystem::path file = save;
    file += ".events";
    return file;
}
