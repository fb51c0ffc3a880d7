/*
 * Sends log lines to the installed sink or, without one, to stderr, with a mutex around writing
 * and sink replacement.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex logMutex;
Log::Sink logSink;
bool logQuiet = false;
} // namespace

void Log::Write(LogLevel level, std::string_view line)
{
    // This mutex is not recursive and stays held during the sink call, so a sink must not log or
    // call SetSink itself.
    std::lock_guard lock(logMutex);
    if (logSink) {
        logSink(level, line);
        return;
    }
    if (logQuiet && level == LogLevel::Info)
        return;
    const char* prefix = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "%s: %.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

void Log::Info(std::string_view line)
{
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line)
{
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line)
{
    Write(LogLevel::Error, line);
}

Log::Sink Log::SetSink(Sink sink)
{
    std::lock_guard lock(logMutex);
    std::swap(sink, logSink);
    return sink;
}

void Log::SetQuiet(bool quiet)
{
    logQuiet = quiet;
}
