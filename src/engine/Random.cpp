#include "engine/Random.h"

int Random::Range(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(gen_);
}

float Random::Range(float lo, float hi)
{
    if (hi <= lo)
        return lo;
    // Both ends included: draw on a fine integer grid so hi itself can come up.
    constexpr uint64_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint64_t> d(0, kSteps);
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(d(gen_)) / kSteps);
}

uint64_t Random::StateHash() const
{
    std::mt19937_64 copy = gen_;
    return copy();
}
