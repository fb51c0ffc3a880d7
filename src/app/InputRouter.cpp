/*
 * Turns SDL events into presses, drags and steering for the game. Handle sorts events by type, and
 * pointer positions pass through CanvasPoint before they reach a PointerInput, one for the mouse
 * and one for each finger followed. Presses and moves need only the layout, while a release is
 * also given the engine. Steering keys are merely noted as they change and take effect when Steer
 * runs. LetGo drops all held input, and the window's state is kept as flags for the caller to
 * read.
 */
#include "app/InputRouter.h"

#include "app/CanvasFit.h"
#include "app/PlatformPart.h"
#include "app/VideoCard.h"
#include "app/Window.h"
#include "app/WorldRenderer.h"
#include "content/Overlays.h"
#include "content/StageLayouts.h"
#include "engine/UiLayout.h"
#include "store/SaveStore.h"

#include <algorithm>
#include <functional>

namespace {

/// Fingers followed at once; more are ignored until one lifts.
constexpr size_t kMaxFingers = 5;

} // namespace

/// A drag below the blocks' grid, or on the strip, steers the paddle one to
/// one: a canvas unit of finger travel is a canvas unit of paddle travel at depth 0.
PointerInput InputRouter::SteeringInput()
{
    PointerInput input;
    // The steering field ends a quarter of a world unit below the height of the last grid row.
    // That height becomes a share of the picture, then canvas units, because pointers are measured
    // in those.
    const float blocksBottom = RowY(kGridRows - 1) - 0.25f;
    input.SetSteerField({.top = WorldRenderer::PictureFraction(blocksBottom) * UiLayout::kCanvasHeight,
                         .valuePerUnit = WorldRenderer::kViewHeight / UiLayout::kCanvasHeight});
    return input;
}

void InputRouter::Handle(const SDL_Event& ev, Engine& engine, const Device& device)
{
    switch (ev.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        Key(ev.key, engine, device);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        Mouse(ev, engine);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        Finger(ev.tfinger, ev.type, engine);
        break;
    case SDL_WINDOWEVENT:
        WindowEvent(ev.window);
        // Called after WindowEvent has updated both flags, and also for window events that change
        // neither, so the listener may hear the same answer several times in a row.
        if (onWindowEvent)
            onWindowEvent(focused_ && !minimised_);
        break;
    }
}

void InputRouter::CanvasPoint(float windowX, float windowY, float& x, float& y) const
{
    int ww, wh, dw, dh;
    window_.Size(&ww, &wh);
    window_.DrawableSize(&dw, &dh);
    const CanvasViewport v = FitCanvas(dw, dh);
    // Window points to drawable pixels (high-DPI screens differ), then to canvas units from the bottom.
    const float px = windowX * static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    // SDL counts y downwards from the top, so it is subtracted from the drawable's height. The
    // lower bound of 1 avoids a division by zero when the window reports no size.
    const float py = static_cast<float>(dh) - windowY * static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    // In a window 800 points wide with 1600 pixels, x 100 becomes pixel 200; with the canvas
    // starting at pixel 100 and a scale of 2, that is canvas x 50. Points beside the canvas give
    // values outside it and are not clamped.
    x = (px - static_cast<float>(v.x)) / v.Scale();
    y = (py - static_cast<float>(v.y)) / v.Scale();
}

void InputRouter::Key(const SDL_KeyboardEvent& key, Engine& engine, const Device& device)
{
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode sc = key.keysym.scancode;
    // Esc and the back key close what is on top; with nothing the game has open they leave.
    if (down && !key.repeat && (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK)) {
        // Stays empty unless the card is showing, so OnBackKey is handed a way to close the video
        // only when there is one. Key repeats are left out above, or one long press could close
        // several things in turn.
        std::function<void()> closeVideo;
        if (video_.showing())
            closeVideo = [this] { video_.Close(); };
        if (!OnBackKey(engine, closeVideo) && (sc == SDL_SCANCODE_ESCAPE || PlatformPart::BackKeyLeaves(device)))
            quit_ = true;
    }
    if (down && sc == SDL_SCANCODE_F11 && !key.repeat)
        window_.ToggleFullscreen();
    // Only the held state is noted here; Steer reads it, so the repeats SDL sends for a held key
    // change nothing.
    if (sc == SDL_SCANCODE_LEFT || sc == SDL_SCANCODE_A)
        keyLeft_ = down;
    if (sc == SDL_SCANCODE_RIGHT || sc == SDL_SCANCODE_D)
        keyRight_ = down;
}

void InputRouter::Mouse(const SDL_Event& ev, Engine& engine)
{
    const bool held = video_.showing(); // a video on screen takes no touches
    float x = 0, y = 0;
    // Touch screens also send made-up mouse events; the finger events stand for them.
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
            break;
        CanvasPoint(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), x, y);
        // The tap leaves mouseDown_ unset, so the motion and release that follow it are ignored as
        // well. A press begun before the card appeared still gets its moves and its release.
        if (held) {
            video_.Tap(x, y);
            break;
        }
        mouseDown_ = true;
        input_.Down(x, y, layout_);
        break;
    case SDL_MOUSEWHEEL: {
        if (held || ev.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        // The wheel acts on what lies under the pointer, whose place is asked of SDL in window
        // points, as CanvasPoint expects.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        CanvasPoint(static_cast<float>(mx), static_cast<float>(my), x, y);
        // A flipped wheel reports the opposite sign: y 1 becomes -1 notch.
        const float notches = static_cast<float>(ev.wheel.y) * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
        input_.Wheel(x, y, notches, layout_);
        break;
    }
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
            break;
        CanvasPoint(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), x, y);
        input_.Move(x, y, layout_);
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_)
            break;
        mouseDown_ = false;
        CanvasPoint(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), x, y);
        input_.Up(x, y, layout_, engine);
        break;
    }
}

void InputRouter::Finger(const SDL_TouchFingerEvent& finger, Uint32 type, Engine& engine)
{
    const bool held = video_.showing();
    int ww, wh;
    window_.Size(&ww, &wh);
    float x = 0, y = 0;
    // SDL gives finger positions as shares of the window, so 0.5 across 800 points is point 400.
    CanvasPoint(finger.x * static_cast<float>(ww), finger.y * static_cast<float>(wh), x, y);
    if (type == SDL_FINGERDOWN && held) {
        video_.Tap(x, y);
        return;
    }
    auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const Held& f) { return f.id == finger.fingerId; });
    // A finger that finds the list full gets no entry, so its later moves and its lift are ignored
    // too, even if another finger has lifted by then.
    if (type == SDL_FINGERDOWN && known == fingers_.end() && fingers_.size() < kMaxFingers) {
        fingers_.push_back({finger.fingerId, SteeringInput()});
        fingers_.back().input.Down(x, y, layout_);
    } else if (known != fingers_.end()) {
        if (type == SDL_FINGERMOTION) {
            known->input.Move(x, y, layout_);
        } else if (type == SDL_FINGERUP) {
            // The pointer is copied out and its entry erased before the release is handled, so Up
            // does not depend on an element of fingers_ staying in place.
            PointerInput input = known->input;
            fingers_.erase(known);
            input.Up(x, y, layout_, engine);
        }
    }
}

void InputRouter::WindowEvent(const SDL_WindowEvent& ev)
{
    switch (ev.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        exposed_ = true; // the pause overlay the game opens is drawn once over the still window
        // Must happen while focus is going: the releases of keys held now may go to another
        // window, and the paddle would keep steering.
        LetGo();
        SaveStore::Current().CommitSoon();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // Kept apart from focus, since either can change without the other; Handle needs both to
        // call the window in front.
        minimised_ = true;
        SaveStore::Current().CommitSoon();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        minimised_ = false;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        exposed_ = true;
        break;
    }
}

bool InputRouter::TakeExposed()
{
    // Reading clears the flag, so several exposures between two calls are reported once.
    const bool exposed = exposed_;
    exposed_ = false;
    return exposed;
}

void InputRouter::Scroll(float dt)
{
    input_.Scroll(layout_, dt);
}

void InputRouter::Steer(Engine& engine, float dt)
{
    // Gives -1, 0 or 1; both directions held cancel out. It is set anew on each call, so letting
    // go of the keys returns it to 0.
    input_.SetSteer((keyRight_ ? 1 : 0) - (keyLeft_ ? 1 : 0));
    input_.Steer(engine, dt);
}

void InputRouter::LetGo()
{
    keyLeft_ = keyRight_ = false;
    mouseDown_ = false;
    // The pointers are dropped without Up, so a press cut short is not completed. A finger still
    // on the glass is ignored until it touches down again.
    fingers_.clear();
    input_.Cancel();
}

ObjectHandle InputRouter::pressed() const
{
    // The mouse comes first, then the fingers in the order they touched down; the handle stays
    // null when none of them holds a button.
    ObjectHandle pressed = input_.pressed();
    for (const Held& f : fingers_)
        if (pressed.IsNull())
            pressed = f.input.pressed();
    return pressed;
}
