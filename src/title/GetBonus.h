#pragma once
#include "engine/Behaviour.h"
#include "engine/Platform.h"
#include "engine/Ui.h"

#include <string>

/// The daily bonus panel's video button: draws the amount on offer when the
/// panel opens and pays it, then goes to the menu, once a video was watched
/// to the end.
class GetBonus final : public Behaviour, public AdsLoadListener, public AdsShowListener
{
public:
    void Start() override;

    void ShowRewardedVideo();
    /// Draws a new amount into `bonus`.
    void Bonus();

    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string&, const std::string&, const std::string&) override {}
    void OnShowFailure(const std::string&, const std::string&, const std::string&) override {}
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placement, const std::string& state) override;

    Button* myButton = nullptr;
    std::string mySurfacingId = "Rewarded_Android";
    ::Text* bonusText = nullptr;
    int bonus = 1000;
    int coin = 0;
    int newCoin = 0;

private:
    bool paid_ = false; ///< the panel pays once; the menu loads at the end of the frame
};
