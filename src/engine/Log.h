#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel
{
    Info,
    Warning,
    Error
};

/// The debug log. Lines go to stderr unless a sink is installed (tests keep them).
namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

struct Line
{
    LogLevel level;
    std::string text;
};
/// Replaces the output; pass an empty function to restore stderr. Returns the previous sink.
using Sink = std::function<void(LogLevel, std::string_view)>;
Sink SetSink(Sink sink);
/// Lines at or above this level reach stderr when no sink is set.
void SetQuiet(bool quiet);
} // namespace Log
