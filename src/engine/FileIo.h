#pragma once
// Reading and writing the files a command line names, so that no file can
// hang a run (a pipe in a file's place), fill its memory (a huge or endless
// file) or lose bytes unnoticed (a full disk).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

/// What went wrong with a file: the line it went wrong on (0: the file itself) and why.
struct FileFault
{
    int line = 0;
    std::string message;
};

/// Reads the regular file `file` a line at a time (each without its '\n'),
/// at most `maxBytes` in all and `maxLineBytes` a line, never more in memory
/// than one line. The open does not wait: a pipe in the file's place is
/// refused. False with `fault` set when the file is missing, not a regular
/// file (`what` names what it should be: "a recording"), too large, holds too
/// long a line, or cannot be read. What `onLine` throws passes through.
bool ReadFileLines(const std::filesystem::path& file, std::string_view what, size_t maxBytes, size_t maxLineBytes,
                   const std::function<void(std::string_view line, int lineNo)>& onLine, FileFault& fault);

/// Writes every byte of `bytes` to the regular file `file`, replacing it or
/// (with `append`) after its end; creates it when missing. The open does not
/// wait on a pipe. False with `error` set to the reason on any failure, a
/// short write or a failing close included.
bool WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, bool append, std::string& error);
