#pragma once
#include "engine/Handle.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

class Engine;
class GameObject;
class UiLayout;
class Slider;
class ScrollRect;
struct UiNode;

/// Turns one finger (or the mouse) and the steering keys into interface
/// actions, the way phones do it: a button is pressed where the finger
/// comes down and clicked when it lifts inside the button; a slider under
/// the finger takes the finger's x directly, with no smoothing. The steering
/// slider is the exception once a steering field is set: a drag on it or on
/// the open field below the blocks moves it by the finger's travel.
class PointerInput
{
public:
    /// Where a drag steers the paddle, and how far.
    struct SteerField
    {
        float top = 0;          ///< canvas height below which an open touch steers
        float valuePerUnit = 0; ///< slider value per canvas unit of finger travel; 0: no field
    };
    void SetSteerField(SteerField field) { field_ = field; }

    /// Pointer events in canvas units (1080 x 1920 from the bottom-left).
    void Down(float x, float y, const UiLayout& layout);
    void Move(float x, float y, const UiLayout& layout);
    void Up(float x, float y, const UiLayout& layout, Engine& engine);
    void Cancel();

    /// A mouse wheel turned over the canvas at (x, y): `notches` up (positive) or down.
    void Wheel(float x, float y, float notches, const UiLayout& layout);
    /// Once a frame: the fling of a scrolling view let go of, slowing down.
    void Scroll(const UiLayout& layout, float dt);

    /// Held steering keys: -1 left, +1 right, 0 none.
    void SetSteer(int direction) { steer_ = direction; }
    /// Applies the held keys for one frame of `dt` seconds.
    void Steer(Engine& engine, float dt);

    /// Clicks the button (or flips the toggle) on the named object, as a tap on
    /// its middle would; false when `layout` says a finger could not press it now.
    static bool Press(Engine& engine, const UiLayout& layout, const char* name);
    static bool Press(const UiLayout& layout, GameObject& o);

    ObjectHandle pressed() const { return pressed_; }
    bool scrolling() const { return scrolling_; }
    bool dragging() const { return !slider_.IsNull() || !steering_.IsNull(); }

private:
    void DragTo(float x, const UiLayout& layout);
    /// Starts a steering drag when the touch at (x, y) is on the open field or the steering slider.
    bool StartSteering(float x, float y, const UiLayout& layout, const UiNode* top);
    void SteerTo(float x, const UiLayout& layout);
    /// Moves a scrolling view's content to `offset`, kept inside its range.
    static void ScrollTo(ScrollRect& scroll, const UiNode& view, float offset);

    ObjectHandle pressed_{};
    ObjectHandle slider_{};
    ObjectHandle steering_{}; ///< the steering slider a drag moves by its travel
    float steerX_ = 0;        ///< where the steering finger was last
    SteerField field_{};
    ObjectHandle scroll_{};  ///< the scrolling view under the finger
    bool scrolling_ = false; ///< the finger moved far enough to drag the view rather than press
    float downY_ = 0, startOffset_ = 0;
    float lastOffset_ = 0, lastMoveY_ = 0;
    int steer_ = 0;
};

/// The steering slider of a stage (the active object named "Slider"), or null.
Slider* SteeringSlider(Engine& engine);
