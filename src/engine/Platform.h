#pragma once
#include "engine/Math.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/// Facts about the device the game runs on, and the few things it asks of it.
class Device
{
public:
    virtual ~Device() = default;
    /// Device language as a code: "ja", "en", "ru", "zh", "ko", "es", "ar", "pt", or another.
    virtual std::string Language() const = 0;
    virtual bool InternetReachable() const = 0;
    /// Day of the month of the local date, 1 to 31.
    virtual int DayOfMonth() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    /// Safe area in screen pixels, measured from the bottom-left corner.
    virtual Rect SafeArea() const = 0;
    /// A web address, or a bare file name: a page shipped with the game, which
    /// a browser opens beside the game's page and a desktop from the game's files.
    virtual void OpenURL(const std::string& url) = 0;
    virtual void SetBackButtonLeavesApp(bool leaves) = 0;
    /// A short buzz of the handset; a request the platform may ignore.
    virtual void Vibrate(int milliseconds) = 0;
};

/// A device whose facts tests set and whose requests they read.
class ScriptedDevice final : public Device
{
public:
    std::string language = "en";
    bool internet = true;
    int dayOfMonth = 1;
    int width = 1080, height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    std::vector<std::string> openedUrls;
    bool backButtonLeavesApp = false;
    std::vector<int> vibrations; ///< milliseconds of every request, in order

    std::string Language() const override { return language; }
    bool InternetReachable() const override { return internet; }
    int DayOfMonth() const override { return dayOfMonth; }
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    Rect SafeArea() const override { return safeArea; }
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
    void SetBackButtonLeavesApp(bool leaves) override { backButtonLeavesApp = leaves; }
    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
};

/// Listeners of the advertising service; its callbacks arrive on the frame loop.
class AdsInitializationListener
{
public:
    virtual ~AdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
};

class AdsLoadListener
{
public:
    virtual ~AdsLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, const std::string& error,
                                  const std::string& message) = 0;
};

class AdsShowListener
{
public:
    virtual ~AdsShowListener() = default;
    virtual void OnShowFailure(const std::string& placement, const std::string& error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placement) = 0;
    virtual void OnShowClick(const std::string& placement) = 0;
    /// `state` is "COMPLETED" when the video was watched to the end, "SKIPPED" or "UNKNOWN" otherwise.
    virtual void OnShowComplete(const std::string& placement, const std::string& state) = 0;
};

class Advertising
{
public:
    virtual ~Advertising() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) = 0;
    virtual void Load(const std::string& placement, AdsLoadListener* listener) = 0;
    virtual void Show(const std::string& placement, AdsShowListener* listener) = 0;
};

/// Advertising whose answers tests (or the offline front end) script. Requests
/// are kept; answers are delivered by Deliver*, on the frame loop.
class ScriptedAdvertising final : public Advertising
{
public:
    bool supported = true;
    bool initialized = false;
    std::vector<std::string> initializeCalls, loads, shows;
    AdsInitializationListener* initListener = nullptr;
    AdsLoadListener* loadListener = nullptr;
    AdsShowListener* showListener = nullptr;

    bool IsInitialized() const override { return initialized; }
    bool IsSupported() const override { return supported; }
    void Initialize(const std::string& gameId, bool, AdsInitializationListener* listener) override
    {
        initializeCalls.push_back(gameId);
        initListener = listener;
    }
    void Load(const std::string& placement, AdsLoadListener* listener) override
    {
        loads.push_back(placement);
        loadListener = listener;
    }
    void Show(const std::string& placement, AdsShowListener* listener) override
    {
        shows.push_back(placement);
        showListener = listener;
    }
};

/// Status of the analytics service's dependency check.
enum class DependencyStatus
{
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* ToString(DependencyStatus s);

class Analytics
{
public:
    virtual ~Analytics() = default;
    /// Checks the service's dependencies; `done` may run on another thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    /// The service's predefined app-open event.
    virtual void LogAppOpen() = 0;
    /// Whether events leave the device only after the player has said yes: a
    /// build that sends them somewhere. Such a service sends and keeps nothing
    /// before SetSharing.
    virtual bool AsksConsent() const { return false; }
    /// The player's answer. Yes: events are kept and sent under `installId`;
    /// no: nothing is sent, and everything kept is dropped.
    virtual void SetSharing(bool /*share*/, const std::string& /*installId*/) {}
};

/// Analytics for tests: the check answers on a worker thread with `status`
/// after `delayMs`; events are recorded.
class RecordingAnalytics final : public Analytics
{
public:
    RecordingAnalytics() = default;
    ~RecordingAnalytics() override;
    DependencyStatus status = DependencyStatus::Available;
    int delayMs = 0;
    bool asksConsent = false;
    std::vector<std::pair<bool, std::string>> sharing; ///< every SetSharing, in order
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name) override;
    void LogAppOpen() override;
    bool AsksConsent() const override { return asksConsent; }
    void SetSharing(bool share, const std::string& installId) override { sharing.emplace_back(share, installId); }
    /// Waits for every dependency check started so far.
    void Join();
    std::vector<std::string> Events() const;
    int Count(const std::string& name) const;
    /// Waits for the checks and forgets every event so far (long runs keep none).
    void Forget();

    static constexpr const char* kAppOpen = "app_open";

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::thread> workers_;
};
