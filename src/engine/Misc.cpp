/*
 * Implements random draws, the log, number formatting and an analytics recorder. Random draws
 * advance one generator, so their order decides later results. The recorder keeps events in memory
 * and answers dependency checks from worker threads, with one mutex guarding both the events and
 * the list of workers.
 */
#include "engine/Clock.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <sstream>

// --- random numbers ---

int Random::Range(int lo, int hi)
{
    // An empty or reversed range returns lo without advancing the generator.
    if (hi <= lo)
        return lo;
    // The distribution includes both ends, hence hi - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(gen_);
}

float Random::Range(float lo, float hi)
{
    if (hi <= lo)
        return lo;
    // Both ends included: draw on a fine integer grid so hi itself can come up.
    constexpr uint64_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint64_t> d(0, kSteps);
    // A draw of 8388608 is half of kSteps, so Range(2.0f, 6.0f) gives 4.
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(d(gen_)) / kSteps);
}

uint64_t Random::StateHash() const
{
    // Drawing from a copy leaves the real sequence untouched.
    std::mt19937_64 copy = gen_;
    return copy();
}

// --- log ---

namespace {
std::mutex logMutex;
Log::Sink logSink;
bool logQuiet = false;
} // namespace

void Log::Write(LogLevel level, std::string_view line)
{
    std::lock_guard lock(logMutex);
    if (logSink) {
        logSink(level, line);
        return;
    }
    // Quiet mode affects only the stderr route; a sink has already received the line above.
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

// --- number formats ---

namespace {
std::string groupSeparator = ",";
}

void SetGroupSeparator(std::string separator)
{
    groupSeparator = std::move(separator);
}
const std::string& GroupSeparator()
{
    return groupSeparator;
}

std::string FormatF0(long long value)
{
    return std::to_string(value);
}

std::string FormatN0(long long value)
{
    // Negating as unsigned also works for the smallest long long, whose magnitude does not fit the
    // signed type.
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    int lead = static_cast<int>(digits.size()) % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 12345 lead is 2: index 1 gives -1 and index 2 gives 0, so the result is 12,345.
        if (i > 0 && (static_cast<int>(i) - lead) % 3 == 0)
            out += groupSeparator;
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// --- services ---

const char* ToString(DependencyStatus s)
{
    switch (s) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "Unknown";
}

RecordingAnalytics::~RecordingAnalytics()
{
    // Destroying a std::thread that is still joinable ends the program, so the workers are waited
    // for first.
    Join();
}

void RecordingAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done)
{
    // Both values are copied, so later changes to the fields do not affect a check already
    // started. The callback runs on the worker thread, not the caller's.
    DependencyStatus s = status;
    int delay = delayMs;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([s, delay, done = std::move(done)] {
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        done(s);
    });
}

void RecordingAnalytics::LogEvent(const std::string& name)
{
    std::lock_guard lock(mutex_);
    events_.push_back(name);
}

void RecordingAnalytics::LogAppOpen()
{
    LogEvent(kAppOpen);
}

void RecordingAnalytics::Join()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // Joining happens outside the lock, because a callback may log an event and need the same
        // mutex. A worker added after the swap is left for the next Join.
        workers.swap(workers_);
    }
    for (auto& t : workers)
        t.join();
}

std::vector<std::string> RecordingAnalytics::Events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

int RecordingAnalytics::Count(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& e : events_)
        n += e == name;
    return n;
}
