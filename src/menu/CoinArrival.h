#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"

class Text;

/// The daily bonus arriving in the menu: "+N" beside the balance while the
/// balance counts up from what it was before the bonus, as the rewarded
/// video's coins do. Shown once: the stored amount is cleared as it starts.
class CoinArrival final : public Behaviour
{
public:
    static constexpr double kCountSeconds = 1;
    static constexpr float kStaySeconds = 1.4f; ///< the "+N" stays this long after the count

    void Start() override;

    Text* coinText = nullptr; ///< the menu's balance
    ObjectRef gain;           ///< the "+N" plate, shown while it has something to say
    Text* gainText = nullptr; ///< its label

private:
    Routine HideGain();
};
