#pragma once
#include "engine/Math.h"

#include <array>

/// The look of a block by its hit points left (1 to 5): colour and number both tell. Its picture is painted in
/// `picture` and carries the number; `tint`, the block's own colour from its start, tints the picture a quarter.
struct HitPointLook
{
    Color picture;
    Color tint;
};
inline constexpr std::array<HitPointLook, 5> kHitPointLooks = {{
    {{0.36f, 0.82f, 0.40f, 1}, {0.35f, 0.8f, 0.45f, 1}},
    {{0.25f, 0.62f, 0.98f, 1}, {0.3f, 0.6f, 0.95f, 1}},
    {{0.98f, 0.80f, 0.22f, 1}, {0.95f, 0.85f, 0.3f, 1}},
    {{0.98f, 0.50f, 0.18f, 1}, {0.95f, 0.55f, 0.2f, 1}},
    {{0.90f, 0.22f, 0.38f, 1}, {0.9f, 0.25f, 0.3f, 1}},
}};
/// A block of more than five hit points: riveted steel, whose picture never changes.
inline constexpr HitPointLook kSturdyLook = {{0.62f, 0.64f, 0.7f, 1}, {0.6f, 0.62f, 0.68f, 1}};
