#pragma once
#include "engine/Math.h"

struct CanvasViewport;
class UiRenderer;

/// What an emulated phone hides: the canvas outside the device's safe area
/// (pixels from the canvas's lower left corner), dark as its bezel. Drawn in
/// canvas units, between the UI renderer's Begin and End.
void DrawCutOuts(UiRenderer& ui, const CanvasViewport& view, const Rect& safe);
