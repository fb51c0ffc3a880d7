#pragma once
#include "app/UiRenderer.h"

#include <algorithm>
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

/// Where the field's picture (the canvas' own shape) sits on a canvas `width` x `height` pixels with this safe area
/// (pixels from the canvas' lower left corner, as the device gives it): the whole canvas with no insets. The
/// interface's rows move in with the safe area's edges, so with insets the picture shrinks until its frame, the band
/// from `frameBottom` to `frameTop` (fractions of the picture's height), keeps the distance to them it has with none.
/// It stays inside the safe area, centred across it and on the room between the rows. Whole pixels.
inline Rect FieldRect(int width, int height, const Rect& safe, float frameBottom, float frameTop)
{
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const float left = safe.x, bottom = safe.y;
    const float right = w - safe.x - safe.width, top = h - safe.y - safe.height;
    if (safe.width <= 0 || safe.height <= 0 || (left <= 0 && bottom <= 0 && right <= 0 && top <= 0))
        return {0, 0, w, h};
    float k = std::min(safe.width / w, safe.height / h);
    const float frame = (frameTop - frameBottom) * h;
    const float room = frame - std::max(top, 0.0f) - std::max(bottom, 0.0f);
    if (room > 0) // rows that meet leave nothing to keep clear: fit the safe area alone
        k = std::min(k, room / frame);
    const float fw = std::min(std::round(w * k), std::floor(safe.width));
    const float fh = std::min(std::round(h * k), std::floor(safe.height));
    const float centre = (frameBottom * h + std::max(bottom, 0.0f) + frameTop * h - std::max(top, 0.0f)) / 2;
    const float y = std::clamp(centre - (frameBottom + frameTop) / 2 * fh, safe.y, safe.y + safe.height - fh);
    return {std::round(safe.x + (safe.width - fw) / 2), std::round(y), fw, fh};
}
