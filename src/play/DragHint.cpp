#include "play/DragHint.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <cmath>

void DragHint::Start()
{
    shown_ = slider && SaveStore::ReadInt(Keys::StageLevel, 1) == 1 && SaveStore::ReadInt(Keys::DragHintSeen, 0) == 0;
    Hint.SetActive(shown_);
    if (slider)
        startValue_ = slider->value();
}

void DragHint::Update()
{
    if (!shown_)
        return;
    if (std::fabs(slider->value() - startValue_) > 1e-4f) {
        SaveStore::WriteInt(Keys::DragHintSeen, 1);
        Hide();
        return;
    }
    // Shown again each frame it is wanted: the pause overlay puts it away while the game is held.
    const bool covered = AnyShown(Covers);
    Hint.SetActive(!covered);
    if (covered)
        return;
    // The hand sweeps left and right as a finger would drag.
    time_ += engine().clock().unscaledDeltaTime;
    if (GameObject* hand = Hand.get())
        if (auto* rect = hand->GetComponent<RectTransform>())
            rect->anchorMin.x = rect->anchorMax.x = 0.5f + kSwing * std::sin(time_ * 2.4f);
}

void DragHint::Hide()
{
    shown_ = false;
    Hint.SetActive(false);
}
