#pragma once
#include "engine/Behaviour.h"
#include "engine/Platform.h"
#include "engine/Ui.h"

#include <cstdint>
#include <string>

/// The title's play button: initialises the advertising service once a run,
/// becomes pressable when the video is loaded, after 5 seconds or when the
/// network is found unreachable, and opens the daily bonus panel on the first
/// online press of a day instead of the menu.
class PlayButton final : public Behaviour,
                         public AdsInitializationListener,
                         public AdsLoadListener,
                         public AdsShowListener
{
public:
    /// Runs when the title is created, before its first frame.
    void Awake() override;
    void Update() override;

    void OnClick();
    void CheckNetworkState();

    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& error, const std::string& message) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, const std::string& error, const std::string& message) override;
    void OnShowFailure(const std::string&, const std::string&, const std::string&) override {}
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string&, const std::string&) override {}

    /// Whether the advertising service was asked to initialise in this run
    /// (one engine's life); never cleared.
    static bool initialize();

    Button* myButton = nullptr;
    int lastday = 0;
    int today = 0;
    bool net = false;
    ObjectRef Text; ///< the offline notice
    ObjectRef textLoding;
    ObjectRef settingBtn;
    ObjectRef bonusPanel;
    std::string gameId;
    std::string mySurfacingId = "Rewarded_Android";
    bool _testMode = true;

private:
    Routine ButtonActive();
    void SetPressable(bool pressable);
    static inline uint64_t initializedEngine_ = 0;
};
