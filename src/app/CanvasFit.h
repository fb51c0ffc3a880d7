#pragma once
#include "app/UiRenderer.h"

#include <cmath>

/// Where the 9:16 canvas sits in a drawable of this size: as large as fits, centred (letterboxed).
inline CanvasViewport FitCanvas(int drawableWidth, int drawableHeight)
{
    CanvasViewport v;
    v.drawableWidth = drawableWidth;
    v.drawableHeight = drawableHeight;
    const double aspect = UiLayout::kCanvasWidth / UiLayout::kCanvasHeight;
    if (drawableWidth > drawableHeight * aspect) {
        v.height = drawableHeight;
        v.width = static_cast<int>(std::lround(drawableHeight * aspect));
    } else {
        v.width = drawableWidth;
        v.height = static_cast<int>(std::lround(drawableWidth / aspect));
    }
    v.x = (drawableWidth - v.width) / 2;
    v.y = (drawableHeight - v.height) / 2;
    return v;
}
