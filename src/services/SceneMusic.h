#pragma once
#include "engine/Behaviour.h"

/// Starts a scene's own music when the scene starts: no game code plays the
/// title and ending pieces, so the scenes that want them carry this.
class SceneMusic final : public Behaviour
{
public:
    enum class Piece
    {
        Title,
        Ending
    };

    explicit SceneMusic(Piece p = Piece::Title, bool continues = false) : piece(p), continuesFromTitle(continues) {}
    void Start() override;

    Piece piece;
    /// Leaves the title piece playing when it was the last one started (title to menu and back).
    bool continuesFromTitle;
};
