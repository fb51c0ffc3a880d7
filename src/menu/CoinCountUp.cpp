#include "menu/CoinCountUp.h"

#include "engine/Clock.h"
#include "engine/Format.h"
#include "engine/Ui.h"

Routine CountCoins(const Clock& clock, Text* label, int startScore, int endScore, double duration)
{
    const double t0 = clock.time;
    const double end = t0 + duration;
    // Each value goes in after the frame's per-frame work, which writes the balance: the frame shows the count.
    co_await Wait(0);
    for (;;) {
        const double now = clock.time;
        if (now >= end) {
            if (label)
                label->SetText(FormatN0(endScore));
            co_return;
        }
        const auto value =
            static_cast<long long>(startScore + (now - t0) / duration * (static_cast<double>(endScore) - startScore));
        if (label)
            label->SetText(FormatN0(value));
        co_await NextFrame();
    }
}
