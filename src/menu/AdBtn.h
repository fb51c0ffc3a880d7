#pragma once
#include "engine/Behaviour.h"
#include "engine/Platform.h"
#include "engine/Ui.h"
#include "menu/MenuSwitching.h"

#include <string>

/// The rewarded video of the menu: a video watched to the end pays a random
/// coin bonus, once per visit of the menu.
class AdBtn final : public Behaviour, public AdsLoadListener, public AdsShowListener
{
public:
    static constexpr const char* kDidNotFinish = "The ad did not finish due to an error.";

    void Start() override;
    void OnClick();
    void ShowRewardedVideo();
    /// Draws `bonus` from the ten amounts.
    void Bonus();

    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, const std::string& error, const std::string& message) override;
    void OnShowFailure(const std::string& placement, const std::string& error, const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placement, const std::string& state) override;

    MenuObjects menu;
    Text* coinText = nullptr;
    Text* adText = nullptr;
    int coin = 0, newCoin = 0, clearStage = 0, bonus = 0;
    std::string mySurfacingId = "Rewarded_Android";
    Button* myButton = nullptr;

private:
    bool paid_ = false; ///< a visit pays one bonus, however many answers the provider sends
    /// Counts the coin label from `startScore` up to `endScore` over `duration` seconds of game time.
    Routine CoinAnimation(int startScore, int endScore, int duration);
};
