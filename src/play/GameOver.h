#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

#include <vector>

/// On the bottom wall: removes arriving balls; the last one costs a life and
/// starts the retry sequence, or ends the stage when no life is left.
class GameOver final : public Behaviour
{
public:
    void OnCollisionEnter(const Collision& collision) override;

    /// The retry sequence: three seconds, then a new ball.
    Routine Retry();

    std::vector<GameObject*> tagObjects_ball;
    Text* timerText = nullptr;
    Text* lifeText = nullptr;
    ObjectRef Ball;
};

/// Writes 0 under every running flag of the item kinds (a lost ball or a game over).
void ClearRunningFlags();
/// The game over, whichever way the last life went: raises "IsGameOver" (which
/// removes balls and pickups and stops the extra-ball and shot routines), clears
/// the running flags and opens the end panel.
void EndTheLostStage(Engine& engine);
