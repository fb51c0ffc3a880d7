#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "menu/MenuSwitching.h"

/// The menu's start: normal or after-clear mode, the review prompt when it is
/// due; and the coin label, every frame.
class MenuManager final : public Behaviour
{
public:
    void Start() override;
    void Update() override;

    MenuObjects menu;
    Text* button_Text = nullptr; ///< the toggle's caption
    Text* coinText = nullptr;
    int clearStage = 0, coin = 0, reviewCount = 0, review = 0;
    /// 1 clears the review keys at every start (scene content; 0 in normal use).
    int test = 0;
    /// False in a build without a store page: the review prompt is never shown,
    /// while its counter goes on counting.
    bool storePage = true;
};
