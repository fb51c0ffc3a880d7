#pragma once
#include <cstdint>

/// Refers to a scene object by slot and generation, so a handle kept across
/// frames reads as gone once its object has been removed.
struct ObjectHandle
{
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;

    constexpr bool operator==(const ObjectHandle&) const = default;
    constexpr bool IsNull() const { return index == UINT32_MAX; }
};
