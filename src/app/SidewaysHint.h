#pragma once
#include "engine/Math.h"

#include <optional>
#include <string>

struct CanvasViewport;
class UiRenderer;

/// Where the "turn your phone upright" hint goes while the screen is held
/// sideways: in the bar left of the canvas, canvas units (x below 0); none
/// while the screen is upright.
std::optional<Rect> SidewaysHintBox(const CanvasViewport& view);
/// Draws the hint, when there is a place for it, between the UI renderer's Begin and End.
void DrawSidewaysHint(UiRenderer& ui, const CanvasViewport& view, const std::string& text);
