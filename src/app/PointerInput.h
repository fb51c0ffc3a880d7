#pragma once
#include "engine/Handle.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

class Engine;
class UiLayout;
class Slider;

/// Turns one finger (or the mouse) and the steering keys into interface
/// actions, the way phones do it: a button is pressed where the finger
/// comes down and clicked when it lifts inside the button; a slider under
/// the finger takes the finger's x directly, with no smoothing.
class PointerInput
{
public:
    /// Pointer events in canvas units (1080 x 1920 from the bottom-left).
    void Down(float x, float y, const UiLayout& layout);
    void Move(float x, float y, const UiLayout& layout);
    void Up(float x, float y, const UiLayout& layout, Engine& engine);
    void Cancel();

    /// Held steering keys: -1 left, +1 right, 0 none.
    void SetSteer(int direction) { steer_ = direction; }
    /// Applies the held keys for one frame of `dt` seconds.
    void Steer(Engine& engine, float dt);

    /// Clicks the button (or flips the toggle) on the named object, as a tap would.
    static bool Press(Engine& engine, const char* name);

    ObjectHandle pressed() const { return pressed_; }
    bool dragging() const { return !slider_.IsNull(); }

private:
    void DragTo(float x, const UiLayout& layout);

    ObjectHandle pressed_{};
    ObjectHandle slider_{};
    int steer_ = 0;
};

/// The steering slider of a stage (the active object named "Slider"), or null.
Slider* SteeringSlider(Engine& engine);
