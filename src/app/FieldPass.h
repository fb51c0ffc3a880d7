#pragma once
#include "app/FieldLayer.h"
#include "engine/Math.h"
#include "platform/FieldResolution.h"

#include <cstdint>
#include <string>

struct CanvasViewport;
class Engine;
class WorldRenderer;

/// The playfield's share of a frame: drawn straight into the canvas, or
/// through a layer at a lower resolution when frames run long. The layer is
/// kept while the field stands still; what it would draw is hashed, so a dry
/// pass tells a changed field from a still one.
class FieldPass
{
public:
    bool Init(std::string* error) { return layer_.Init(error); }
    /// `asked`: the command line's scale (0: none). A renderer that fills
    /// pixels on the CPU keeps the field at full size.
    void ChooseResolution(float asked, const char* renderer);
    /// Draws the field into the canvas viewport, clear of the safe area's
    /// insets, on `clear`. The caller has set the viewport and scissor to
    /// `view`; they are as before afterwards.
    void Draw(const Engine& engine, WorldRenderer& world, const CanvasViewport& view, const Rect& safe, Color clear);
    /// The field is never drawn finer than this share of the canvas's resolution.
    void SetCeiling(float scale) { ceiling_ = scale; }
    /// Before a frame's passes.
    void BeginFrame() { painted_ = false; }
    /// After the frame was shown, in `seconds`: the field's cost steers its resolution.
    void Shown(double seconds);

private:
    FieldLayer layer_;
    FieldResolution resolution_;
    uint64_t layerHash_ = 0; ///< of the field the layer holds
    bool layerValid_ = false;
    bool painted_ = false; ///< this frame drew the field
    float ceiling_ = 1;
};
