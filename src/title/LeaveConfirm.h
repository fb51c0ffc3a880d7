#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

/// Asks before the game is left from the title screen: Esc or the back key
/// opens the question, LEAVE ends the run, STAY (or the key again) closes it.
class LeaveConfirm final : public Behaviour
{
public:
    /// Esc or the back key: asks, or takes back the question when it is up.
    void Back();
    void Leave();
    void Stay();
    bool asking() const { return Panel && Panel->activeSelf(); }

    ObjectRef Panel; ///< the question with its two buttons
};
