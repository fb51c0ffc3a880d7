#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

#include <vector>

/// How the end panel comes on screen; its steps and timings stay
/// PanelManager's. It settles in as it opens, after a beaten boss only once
/// most of the boss's end has played; on a boss stage's clear it names the
/// boss beaten; after a game over it draws in around its message and two
/// buttons, leaving no empty middle.
class EndPanelLook final : public Behaviour
{
public:
    /// Fired on the panel's Animator as it opens.
    static constexpr const char* kEnter = "PanelEnter";
    static constexpr const char* kEnterAfterBoss = "PanelEnterAfterBoss";

    /// Made after everything that can end the stage: it sees the panel open in that frame.
    void Update() override;

    /// Where a part of the panel goes after a game over: its height and vertical anchor.
    struct OverPlace
    {
        ObjectRef object;
        float anchorY;
        float height;
    };

    ObjectRef GOPanel;
    ObjectRef bossLine; ///< the line naming the boss; none on other stages
    std::vector<OverPlace> overPlaces;

private:
    bool open_ = false;
};
