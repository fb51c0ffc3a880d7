#pragma once
#include "engine/Services.h"

#include <mutex>
#include <thread>
#include <vector>

/// Analytics of a build without an analytics backend: events go to the debug
/// log; the dependency check answers Available from a worker thread.
class LogAnalytics final : public Analytics
{
public:
    LogAnalytics() = default;
    ~LogAnalytics() override;
    LogAnalytics(const LogAnalytics&) = delete;
    LogAnalytics& operator=(const LogAnalytics&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name) override;
    void LogAppOpen() override;

private:
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};
