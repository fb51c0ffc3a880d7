#pragma once

/// The shaders of the 3D field: lit instanced solids, the backdrop's lines and
/// stars, and the additive glows.
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kWorldBackgroundVertex;
extern const char* const kWorldBackgroundFragment;
extern const char* const kWorldGlowVertex;
extern const char* const kWorldGlowFragment;
