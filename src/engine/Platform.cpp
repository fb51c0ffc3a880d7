#include "engine/Platform.h"

#include <chrono>
#include <mutex>
#include <thread>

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
    Join();
}

void RecordingAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done)
{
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
        workers.swap(workers_);
    }
    for (auto& t : workers)
        t.join();
}

void RecordingAnalytics::Forget()
{
    Join();
    std::lock_guard lock(mutex_);
    events_.clear();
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
