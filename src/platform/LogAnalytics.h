#pragma once
#include "engine/Compat.h"
#include "engine/Platform.h"

#include <mutex>
#include <thread>
#include <vector>

/// Analytics of a build without an analytics backend: events go to the debug
/// log; the dependency check answers Available from a worker thread, or
/// without threads on the next Pump of the frame loop.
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
    /// Delivers the answers waiting for the frame loop (builds without threads).
    void Pump();

private:
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<std::function<void(DependencyStatus)>> waiting_;
};
