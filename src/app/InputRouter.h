#pragma once
#include "engine/Handle.h"
#include "platform/PointerInput.h"

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

class Device;
class Engine;
class UiLayout;
class VideoCard;
struct Window;

/// Routes SDL's events: the keys (steering, back, fullscreen), the mouse and
/// its wheel, each finger on its own, and the window's comings and goings.
/// Pointer events reach the interface laid out last, in canvas units; while
/// the video card shows, a tap goes to it alone.
class InputRouter
{
public:
    InputRouter(Window& window, VideoCard& video, const UiLayout& layout)
        : window_(window), video_(video), layout_(layout), input_(SteeringInput())
    {
    }

    /// After each window event: whether the window is in front (focused and
    /// not minimised).
    std::function<void(bool inFront)> onWindowEvent;

    void Handle(const SDL_Event& ev, Engine& engine, const Device& device);

    /// The window was closed, or a key asked to leave.
    bool quitAsked() const { return quit_; }
    bool focused() const { return focused_; }
    bool minimised() const { return minimised_; }
    /// Whether the window system showed the window again since the last call:
    /// what was on screen may be lost.
    bool TakeExposed();

    /// Once a frame, unless the video card shows: the fling of a scrolling view let go of.
    void Scroll(float dt);
    /// Once a frame while the game runs: the held steering keys.
    void Steer(Engine& engine, float dt);
    /// Forgets whatever is held: keys and buttons let go elsewhere never tell.
    void LetGo();

    /// The button held down by the mouse or the first finger that holds one.
    ObjectHandle pressed() const;
    size_t fingers() const { return fingers_.size(); }

private:
    /// Window points to canvas units from the bottom.
    void CanvasPoint(float windowX, float windowY, float& x, float& y) const;
    void Key(const SDL_KeyboardEvent& key, Engine& engine, const Device& device);
    void Mouse(const SDL_Event& ev, Engine& engine);
    void Finger(const SDL_TouchFingerEvent& finger, Uint32 type, Engine& engine);
    void WindowEvent(const SDL_WindowEvent& ev);
    /// A pointer that steers the paddle from the open field below the blocks as well as from the strip.
    static PointerInput SteeringInput();

    Window& window_;
    VideoCard& video_;
    const UiLayout& layout_;
    PointerInput input_; ///< the mouse's
    /// Each finger on the glass steers or presses on its own: one can hold the
    /// slider while another taps a button.
    struct Held
    {
        SDL_FingerID id;
        PointerInput input;
    };
    std::vector<Held> fingers_;
    bool quit_ = false;
    bool focused_ = true, minimised_ = false, exposed_ = false;
    bool keyLeft_ = false, keyRight_ = false;
    bool mouseDown_ = false;
};
