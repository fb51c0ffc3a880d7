#include "play/PauseMenu.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <cmath>
#include <string>

void PauseMenu::Update()
{
    if (StageOver())
        PauseButton.SetActive(false);
    if (GameObject* control = PauseButton.get())
        if (auto* button = control->GetComponent<Button>())
            button->interactable = !AnyShown(Panels);
}

bool PauseMenu::StageOver() const
{
    return SaveStore::ReadInt(Keys::IsGameOver, 0) == 1 || SaveStore::ReadInt(Keys::IsGameClear, 0) == 1;
}

void PauseMenu::OnClick()
{
    // A press in the frame the panel opened, before Update greyed the control.
    if (AnyShown(Panels))
        return;
    if (state_ == State::Playing || state_ == State::CountingIn) {
        SeManager::Instance()->SettingPlaySE();
        Open();
    }
}

void PauseMenu::Open()
{
    if (StageOver())
        return;
    HideCount();
    FieldHint.SetActive(false);
    PausePanel.SetActive(true);
    state_ = State::Paused;
    engine().Hold(nullptr);
}

bool PauseMenu::BallInPlay() const
{
    return engine().CountWithTag(Tags::Ball) > 0;
}

void PauseMenu::Resume()
{
    if (state_ != State::Paused)
        return;
    SeManager::Instance()->SettingPlaySE();
    PausePanel.SetActive(false);
    // With no ball in play the stage's own countdown is still to run: it is the count-in.
    if (BallInPlay()) {
        CountIn();
        return;
    }
    state_ = State::Playing;
    engine().ReleaseHold();
}

void PauseMenu::Title()
{
    if (state_ != State::Paused)
        return;
    SeManager::Instance()->SettingPlaySE();
    for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::ClearStageNon, Keys::Meteo})
        SaveStore::WriteInt(key, 0);
    // The load ends the hold with the scene.
    engine().LoadScene(SceneNames::Title);
}

void PauseMenu::Back()
{
    if (state_ == State::Paused)
        Resume();
    else
        OnClick();
}

void PauseMenu::SetInFront(bool inFront)
{
    // A player coming back finds the overlay, not a still picture that looks hung.
    if (!inFront && (state_ == State::Playing || state_ == State::CountingIn))
        Open();
}

void PauseMenu::CountIn()
{
    state_ = State::CountingIn;
    countLeft_ = 3 * kCountStep;
    SeManager::Instance()->SettingPlaySE_CountDown();
    ShowCount();
    engine().Hold([this](float dt) { Tick(dt); });
}

void PauseMenu::ShowCount()
{
    CountPanel.SetActive(true);
    // The hold keeps the stage's routines from touching the centre text until it is given back.
    if (GameObject* centre = CentreText.get(); centre && centre->activeSelf()) {
        centre->SetActive(false);
        centreHidden_ = true;
    }
    if (!countText)
        return;
    const int number = static_cast<int>(std::ceil(countLeft_ / kCountStep - 1e-4f));
    countText->SetText(std::to_string(number));
}

void PauseMenu::Tick(float dt)
{
    countLeft_ -= dt;
    if (countLeft_ > 1e-4f) {
        ShowCount();
        return;
    }
    HideCount();
    state_ = State::Playing;
    engine().ReleaseHold();
}

void PauseMenu::HideCount()
{
    CountPanel.SetActive(false);
    if (centreHidden_)
        CentreText.SetActive(true);
    centreHidden_ = false;
}
