#include "play/BoostEffects.h"

namespace BoostEffects {

int PeriodTicks(int level)
{
    static constexpr int kTicks[10] = {15, 16, 17, 18, 19, 20, 22, 25, 30, 40};
    return level >= 1 && level <= 10 ? kTicks[level - 1] : 0;
}

int ShotVolleys(int level)
{
    static constexpr int kVolleys[10] = {3, 4, 5, 6, 7, 8, 9, 10, 12, 20};
    return level >= 1 && level <= 10 ? kVolleys[level - 1] : 0;
}

int ShotsPerVolley(int level)
{
    return level > 8 ? 4 : 2;
}

} // namespace BoostEffects
