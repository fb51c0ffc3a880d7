/*
 * Writes events to the debug log and answers dependency checks. With threads, a check gets its own
 * worker, which the destructor joins; without them it waits in a list until Pump runs on the frame
 * loop.
 */
#include "platform/LogAnalytics.h"

#include "engine/Log.h"

LogAnalytics::~LogAnalytics()
{
    // Joined outside the lock, since a worker's callback that asks for another check needs mutex_
    // and would deadlock with the join.
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& t : workers)
        t.join();
}

void LogAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done)
{
    std::lock_guard lock(mutex_);
#if BRICKFIELD_THREADS
    workers_.emplace_back([done = std::move(done)] {
        Log::Info("analytics: dependencies available");
        if (done)
            done(DependencyStatus::Available);
    });
#else
    waiting_.push_back(std::move(done));
#endif
}

void LogAnalytics::Pump()
{
    std::vector<std::function<void(DependencyStatus)>> answers;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so callbacks run unlocked; a check asked for inside one waits for the next
        // Pump.
        answers.swap(waiting_);
    }
    for (auto& done : answers) {
        Log::Info("analytics: dependencies available");
        if (done)
            done(DependencyStatus::Available);
    }
}

void LogAnalytics::LogEvent(const std::string& name)
{
    Log::Info("analytics: event " + name);
}

void LogAnalytics::LogAppOpen()
{
    Log::Info("analytics: event app_open");
}
