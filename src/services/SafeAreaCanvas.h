#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

class RectTransform;

/// Keeps the anchors of its full-screen interface panel on the screen's safe
/// area, so that what is laid out inside stays clear of notches and rounded
/// corners. The anchors are written only when the safe area changes.
class SafeAreaCanvas final : public Behaviour
{
public:
    void Awake() override;
    void Update() override;
    void UpdateSafeArea();

    RectTransform* _panel = nullptr;
    Rect _lastSafeArea{0, 0, 0, 0};
};
