/*
 * Draws a reward amount, shows it, and adds it to the stored coins once a video finishes. The
 * button stays off until the load callback names this placement, and showing the video leads to
 * the completion callback that pays. The drawn amount stays in a field from panel opening to
 * payout, so the label and the payment agree.
 */
#include "title/GetBonus.h"

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "vocab/Tags.h"
#include "services/AnalyticsManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <cstdint>
#include <limits>

void GetBonus::Start()
{
    if (!myButton)
        myButton = gameObject().GetComponent<Button>();
    Log::Info("start");
    if (myButton)
        myButton->interactable = false;
    engine().ads().Load(mySurfacingId, this);
    Bonus();
    if (bonusText)
        bonusText->SetText(FormatN0(bonus));
}

void GetBonus::Bonus()
{
    Random& random = engine().random();
    static constexpr int kFirst[] = {5000, 6000, 7000, 8000};
    // Each later group is drawn only when the one before misses: a first draw of 2 gives 7000,
    // while 4 falls through to the next.
    if (int r1 = random.Range(0, 5); r1 < 4) {
        bonus = kFirst[r1];
        return;
    }
    if (int r2 = random.Range(0, 3); r2 < 2) {
        bonus = r2 == 0 ? 9000 : 10000;
        return;
    }
    if (int r3 = random.Range(0, 3); r3 < 2) {
        bonus = r3 == 0 ? 50000 : 100000;
        return;
    }
    bonus = random.Range(0, 2) == 0 ? 200000 : 300000;
}

void GetBonus::OnAdLoaded(const std::string& placement)
{
    Log::Info("Ready");
    if (placement == mySurfacingId && myButton)
        myButton->interactable = true;
}

void GetBonus::ShowRewardedVideo()
{
    engine().ads().Show(mySurfacingId, this);
    Log::Info("Show");
}

void GetBonus::OnShowComplete(const std::string& placement, const std::string& state)
{
    // Once paid, a second completion report is dropped before it can add coins again.
    if (placement != mySurfacingId || paid_)
        return;
    if (state == "COMPLETED") {
        paid_ = true;
        AnalyticsManager::Instance()->LogAdRewardGet();
        engine().LoadScene(SceneNames::Menu);
        coin = SaveStore::ReadInt(Keys::Coin, 0);
        // A balance near the top of the stored range saturates instead of wrapping to a debt.
        const int64_t sum = static_cast<int64_t>(coin) + bonus;
        newCoin =
            sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int>(sum);
        // With 2147480000 coins and a bonus of 5000, the balance stops at 2147483647 and the
        // amount to show is 3647.
        SaveStore::WriteInt(Keys::Coin, newCoin);
        // The menu shows what arrived as "+N" and counts it into the balance.
        SaveStore::WriteInt(Keys::BonusToShow, newCoin - coin);
        engine().ads().Load(mySurfacingId, this);
    } else {
        AnalyticsManager::Instance()->LogAdRewardError();
        Log::Warning("The ad did not finish due to an error.");
    }
}
