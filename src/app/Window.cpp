#include "app/Window.h"

#include "app/App.h"
#include "app/GlApi.h"
#include "app/PlatformPart.h"
#include "app/ShaderProgram.h"
#include "engine/Log.h"

#include <SDL2/SDL_ttf.h>

Window::~Window()
{
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    if (TTF_WasInit())
        TTF_Quit();
    SDL_Quit();
}

bool Window::Open(const AppOptions& options, std::string* error)
{
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        *error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    fullscreen = options.fullscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | PlatformPart::WindowFlags();
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // OpenGL ES 3.0 first (phones, Mesa); desktop GL 3.3 core where ES is missing.
    for (bool es : {true, false}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("Brickfield", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
        if (!window)
            continue;
        context = SDL_GL_CreateContext(window);
        if (context) {
            embedded = es;
            break;
        }
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!window || !context) {
        *error = std::string("no OpenGL ES 3.0 or OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    std::string missing;
    if (!gl::Load(&missing)) {
        *error = "OpenGL entry point missing: " + missing;
        return false;
    }
    ShaderProgram::SetEmbedded(embedded);
    // Desktop GL sizes points from the shader only when asked; ES always does.
    if (!embedded)
        glEnable(0x8642 /* GL_PROGRAM_POINT_SIZE */);
    // Vsync where there is one; whether it paces is found out from the first frames.
    swapInterval = SDL_GL_SetSwapInterval(1) == 0;
    if (TTF_Init() != 0) {
        *error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    Log::Info(std::string("GL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Window::ToggleFullscreen()
{
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Size(int* width, int* height) const
{
    SDL_GetWindowSize(window, width, height);
}

void Window::DrawableSize(int* width, int* height) const
{
    PlatformPart::DrawableSize(window, width, height);
}
