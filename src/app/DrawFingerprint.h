#pragma once
#include <cstdint>

/// A hash of every GL call a frame makes, arguments and uploaded data
/// included, so two frames that would paint the same picture hash the same
/// whichever scene, panel or overlay drew them. Works by swapping the loaded
/// entry points (GlApi.h) for hashing ones between Begin and End.
namespace DrawFingerprint {

/// From here to End every GL call is hashed. With `dry` nothing is painted:
/// clears and draws are skipped, while state, uploads and new objects still
/// go through, so a real pass after a dry one finds everything in place.
void Begin(bool dry);
/// Puts the real entry points back and returns the hash.
uint64_t End();

} // namespace DrawFingerprint
