#pragma once
#include "sound/Composer.h"

#include <span>
#include <string_view>

namespace synth {

/// The game's music, in the order of the music player's clip list.
std::span<const PieceSpec> MusicPieces();

/// The piece with this id, or null.
const PieceSpec* FindPiece(std::string_view id);

} // namespace synth
