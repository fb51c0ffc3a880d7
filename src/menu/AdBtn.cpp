#include "menu/AdBtn.h"

#include "menu/CoinCountUp.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "services/AnalyticsManager.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void AdBtn::Start()
{
    myButton = gameObject().GetComponent<Button>();
    if (myButton)
        myButton->interactable = false;
    engine().ads().Load(mySurfacingId, this);
    coin = SaveStore::ReadInt(Keys::Coin, 0);
    if (coinText)
        coinText->SetText(FormatN0(coin));
}

void AdBtn::OnAdLoaded(const std::string& placement)
{
    if (placement == mySurfacingId && myButton)
        myButton->interactable = true;
}

void AdBtn::OnAdFailedToLoad(const std::string& placement, const std::string& error, const std::string& message)
{
    Log::Info("ads: " + placement + " did not load: " + error + " " + message);
}

void AdBtn::OnShowFailure(const std::string& placement, const std::string& error, const std::string& message)
{
    Log::Info("ads: " + placement + " could not be shown: " + error + " " + message);
}

void AdBtn::OnClick()
{
    clearStage = SaveStore::ReadInt(Keys::IsGameClear, 0);
    if (clearStage == 1)
        SwitchMenu(menu, MenuSwitch::V1);
    else if (clearStage == 0)
        SwitchMenu(menu, MenuSwitch::V0);
    ShowRewardedVideo();
}

void AdBtn::ShowRewardedVideo()
{
    engine().ads().Show(mySurfacingId, this);
}

void AdBtn::Bonus()
{
    Random& random = engine().random();
    const int r = random.Range(0, 5);
    if (r < 4) {
        bonus = 10000 * (r + 1);
        return;
    }
    const int s = random.Range(0, 3);
    if (s < 2) {
        bonus = s == 0 ? 50000 : 70000;
        return;
    }
    const int t = random.Range(0, 3);
    if (t < 2) {
        bonus = t == 0 ? 90000 : 100000;
        return;
    }
    bonus = random.Range(0, 2) == 0 ? 200000 : 300000;
}

void AdBtn::OnShowComplete(const std::string& placement, const std::string& state)
{
    if (placement != mySurfacingId || paid_)
        return;
    if (state != "COMPLETED") {
        AnalyticsManager::Instance()->LogAdRewardError();
        Log::Warning(kDidNotFinish);
        return;
    }
    paid_ = true;
    AnalyticsManager::Instance()->LogAdRewardGet();
    Bonus();
    if (adText)
        adText->SetText("Coin " + FormatN0(bonus) + "Get!!");
    coin = SaveStore::ReadInt(Keys::Coin, 0);
    // A balance near the top of the range stays there rather than wrapping below zero.
    newCoin = SaturatingAdd(coin, bonus);
    SaveStore::WriteInt(Keys::Coin, newCoin);
    SaveStore::Current().CommitSoon();
    SeManager::Instance()->SettingPlaySE_Coin();
    StartRoutine("CoinAnimation", CoinAnimation(coin, newCoin, 1));
    if (myButton)
        myButton->interactable = false;
}

Routine AdBtn::CoinAnimation(int startScore, int endScore, int duration)
{
    return CountCoins(engine().clock(), coinText, startScore, endScore, duration);
}
