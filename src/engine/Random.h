#pragma once
#include <cstdint>
#include <random>

/// The one seeded generator of the game, so a run is a function of its seed and input.
class Random
{
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }

    /// Whole number from lo up to but excluding hi (lo when hi <= lo).
    int Range(int lo, int hi);
    /// Fraction from lo to hi, both included.
    float Range(float lo, float hi);

    uint64_t StateHash() const;

private:
    std::mt19937_64 gen_;
};
