/*
 * Runs the credits as a routine that wakes once a second, swapping cards through one shared label
 * and revealing the title button, hidden at the start, only after the last card.
 */
#include "title/Endroll.h"

void Endroll::Start()
{
    titleBtn.SetActive(false);
    if (endrollText)
        endrollText->gameObject().SetActive(false);
    StartRoutine("EndrollText", EndrollText());
}

void Endroll::ShowCard(size_t index)
{
    if (!endrollText)
        return;
    // The trigger goes first so the entrance animation starts with the new text in place.
    if (auto* a = endrollText->gameObject().GetComponent<Animator>())
        a->SetTrigger("TextTrigger");
    if (index < cards.size())
        endrollText->SetText(cards[index]);
}

Routine Endroll::EndrollText()
{
    for (step_ = 0; step_ <= 40; ++step_) {
        if (step_ == 0) {
            if (endrollText)
                endrollText->gameObject().SetActive(true);
            ShowCard(0);
        } else {
            int previous = step_ - 1;
            // previous counts finished one-second waits: 4 gives card 1, 9 gives card 2, 34 gives
            // card 7, and 39 brings the button.
            if (previous % 5 == 4 && previous <= 34)
                ShowCard(static_cast<size_t>(previous / 5 + 1));
            else if (previous == 39)
                titleBtn.SetActive(true);
        }
        co_await Wait(1.0f);
    }
}
