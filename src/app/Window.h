#pragma once
#include <SDL2/SDL.h>

#include <string>

struct AppOptions;

/// The window, its GL context (OpenGL ES 3.0, else desktop GL 3.3) and
/// SDL_ttf, torn down in the right order.
struct Window
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool embedded = true;
    bool swapInterval = false; ///< the driver took a swap interval of 1
    bool fullscreen = false;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// On false `error` says what is missing.
    bool Open(const AppOptions& options, std::string* error);
    void ToggleFullscreen();
    /// The window's size in points (high-DPI screens draw more pixels).
    void Size(int* width, int* height) const;
    /// The pixels GL draws into.
    void DrawableSize(int* width, int* height) const;
};
