#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"

#include <string>

/// The review prompt's yes: to the game's store page, and the prompt never returns.
class ReviewButton final : public Behaviour
{
public:
    /// "Review" is stored (and committed) before the address is opened, which may leave the app.
    void onClick();

    ObjectRef reviewPanel;
    ObjectRef panel;      ///< the backdrop shown with the prompt
    std::string storeUrl; ///< build configuration
};
