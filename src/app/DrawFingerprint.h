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
/// Between Begin and End: the calls up to EndSection are hashed apart, to
/// learn whether a layer needs drawing again (`dry`: nothing painted) or to
/// keep calls that only a painting pass makes out of the frame's hash.
void BeginSection(bool dry = true);
/// The section's hash; the frame's hash and dryness are as before it.
uint64_t EndSection();
/// True inside a dry pass: nothing painted now can be seen.
bool Dry();
/// Folds in the hash of calls made elsewhere (a layer drawn earlier and
/// only composited now).
void Mix(uint64_t hash);

} // namespace DrawFingerprint
