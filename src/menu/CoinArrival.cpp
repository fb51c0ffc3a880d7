/*
 * Presents a bonus amount waiting in the store, or hides its plate when there is none. Start
 * clears the amount, then runs two routines side by side: one counts the balance label up, the
 * other hides the plate.
 */
#include "menu/CoinArrival.h"

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Ui.h"
#include "menu/CoinCountUp.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void CoinArrival::Start()
{
    const int bonus = SaveStore::ReadInt(Keys::BonusToShow, 0);
    if (bonus <= 0) {
        gain.SetActive(false);
        return;
    }
    SaveStore::WriteInt(Keys::BonusToShow, 0);
    const int coin = SaveStore::ReadInt(Keys::Coin, 0);
    if (gainText)
        gainText->SetText("+" + FormatN0(bonus));
    gain.SetActive(true);
    if (GameObject* g = gain.get())
        if (auto* animator = g->GetComponent<Animator>())
            animator->SetTrigger("TextTrigger");
    // The stored balance is taken to include the bonus: 1200 coins with a bonus of 200 count up
    // from 1000. A bonus as large as the balance or larger counts from 0.
    StartRoutine("CoinAnimation",
                 CountCoins(engine().clock(), coinText, coin > bonus ? coin - bonus : 0, coin, kCountSeconds));
    StartRoutine("HideGain", HideGain());
}

Routine CoinArrival::HideGain()
{
    co_await Wait(static_cast<float>(kCountSeconds) + kStaySeconds);
    gain.SetActive(false);
}
