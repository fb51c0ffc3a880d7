#include "app/SdlDevice.h"

#include "engine/Log.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <ctime>

SdlDevice::SdlDevice(SDL_Window* window, std::string language, bool offline)
    : window_(window), language_(std::move(language)), offline_(offline)
{
}

std::string SdlDevice::Language() const
{
    if (!language_.empty())
        return language_;
    std::string code = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language)
            code = locales[0].language;
        SDL_free(locales);
    }
    for (char& c : code)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

int SdlDevice::DayOfMonth() const
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

int SdlDevice::ScreenWidth() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlDevice::ScreenHeight() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

Rect SdlDevice::SafeArea() const
{
    return {0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
}

void SdlDevice::OpenURL(const std::string& url)
{
    Log::Info("opening " + url);
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning(std::string("could not open the address: ") + SDL_GetError());
}
