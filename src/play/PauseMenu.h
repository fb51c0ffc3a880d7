#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

#include <vector>

/// The pause of a stage. The HUD's pause control, Esc or the back key open an
/// overlay with Resume and Title, and so does the window or page going to the
/// background; while it is up the engine is held: nothing of the game
/// advances, not even through the time scale. Resuming with a ball in play
/// counts 3-2-1 over the still field before the game clock runs again, so the
/// first moment back costs no ball; before the ball is in play the stage's own
/// countdown goes on at once, never a second count after the first.
class PauseMenu final : public Behaviour
{
public:
    enum class State
    {
        Playing,
        Paused,     ///< the overlay is up
        CountingIn, ///< the 3-2-1 before play goes on
    };
    static constexpr float kCountStep = 0.7f; ///< seconds each number of the count-in stays up

    /// Hides the pause control once the stage has ended: the end panel owns the screen.
    /// Greys it out while one of `Panels` is shown.
    void Update() override;

    /// The pause control: opens the overlay, unless one of `Panels` is shown.
    void OnClick();
    /// The overlay's Resume: counts in, then play goes on.
    void Resume();
    /// The overlay's Title: leaves the run for the title screen, as the end panel's TITLE does.
    void Title();
    /// Esc or the back key: opens the overlay, or resumes from it.
    void Back();
    /// The window or page went to the background (false) or came back (true).
    /// Going opens the overlay; coming back leaves it up for the player's Resume.
    void SetInFront(bool inFront);

    State state() const { return state_; }

    ObjectRef PauseButton;     ///< the HUD's pause control
    ObjectRef PausePanel;      ///< the overlay
    ObjectRef CountPanel;      ///< the count-in, shown while it runs
    Text* countText = nullptr; ///< its number
    /// The stage's big centre text ("3", "Retry", ...): put away while the
    /// count-in shows, so the two never share the middle of the screen.
    ObjectRef CentreText;
    /// Panels that stop the stage themselves (the item panel): while one is
    /// shown the pause control is not pressable, and the back key closes the
    /// panel instead.
    std::vector<ObjectRef> Panels;
    /// Shown over the field and seen through the overlay's dimming (the drag
    /// hint): put away when the overlay opens; its own behaviour brings it back.
    ObjectRef FieldHint;

private:
    void Open();
    bool BallInPlay() const;
    void CountIn();
    void Tick(float dt);
    bool StageOver() const;
    void ShowCount();
    void HideCount();

    State state_ = State::Playing;
    float countLeft_ = 0;       ///< seconds of the count-in still to run
    bool centreHidden_ = false; ///< the count-in put the centre text away and owes it back
};
