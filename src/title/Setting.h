#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

#include <array>

/// The title's settings button: swaps the title's controls for the settings
/// panel and switches on the toggle of the stored or of the device language.
class Setting final : public Behaviour
{
public:
    void OnClick();
    void ChangeLan();
    void SystemLan();

    ObjectRef title;
    ObjectRef titleBtn; ///< the settings panel's confirm button
    ObjectRef playBtn;
    ObjectRef panel;
    ObjectRef netText;
    ObjectRef settingBtn;
    ObjectRef settingPanel;
    Toggle *toggle = nullptr, *toggle1 = nullptr, *toggle2 = nullptr, *toggle3 = nullptr, *toggle4 = nullptr,
           *toggle5 = nullptr, *toggle6 = nullptr, *toggle7 = nullptr;
    int Lan = 0;

private:
    std::array<Toggle*, 8> Toggles() const;
    void SwitchOn(int index);
};

/// The settings panel's confirm button: stores the language of the toggle
/// that is on and reloads the title so every label picks its text again.
class LocalToggle final : public Behaviour
{
public:
    void OnClick();
    void Local();

    ToggleGroup* toggleGroup = nullptr;
};
