#include "app/SdlDevice.h"

#include "app/CanvasFit.h"
#include "content/StageLayouts.h"
#include "engine/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

SdlDevice::SdlDevice(SDL_Window* window, DeviceOverrides overrides) : window_(window), overrides_(std::move(overrides))
{
}

std::string SdlDevice::SystemLanguage()
{
    std::string code = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            code = locales[0].language;
            // The region tells Traditional Chinese (TW, HK, MO) from Simplified.
            if (locales[0].country && *locales[0].country)
                code += std::string("-") + locales[0].country;
        }
        SDL_free(locales);
    }
    return code;
}

std::string SdlDevice::Language() const
{
    return overrides_.language.empty() ? SystemLanguage() : overrides_.language;
}

bool SdlDevice::AnyNetwork(const ifaddrs* list)
{
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        if (i->ifa_addr->sa_family == AF_INET)
            return true;
        if (i->ifa_addr->sa_family == AF_INET6) {
            // Every interface that is up has a link-local address; only a wider one means a network.
            const auto* a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            if (!IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr))
                return true;
        }
    }
    return false;
}

bool SdlDevice::InternetReachable() const
{
    if (overrides_.offline)
        return false;
    // The title asks every frame; the interfaces change far more slowly.
    const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    if (checkedAt_ >= 0 && now - checkedAt_ < 1.0)
        return reachable_;
    checkedAt_ = now;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        reachable_ = true; // cannot tell: let the advertising service find out
        return reachable_;
    }
    const bool reachable = AnyNetwork(list);
    freeifaddrs(list);
    if (reachable != reachable_)
        Log::Info(reachable ? "network: an interface is up" : "network: no interface with an address is up");
    reachable_ = reachable;
    return reachable_;
}

int SdlDevice::DayOfMonth() const
{
    return ::DayOfMonth(overrides_);
}

int SdlDevice::ScreenWidth() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return FitCanvas(w, h).width;
}

int SdlDevice::ScreenHeight() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return FitCanvas(w, h).height;
}

Rect SdlDevice::CanvasSafeArea(int dw, int dh, int ww, int wh, const Insets& insets)
{
    const CanvasViewport v = FitCanvas(dw, dh);
    // The insets are in window pixels; a high-density drawable has more of them.
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1;
    // The window's safe part, cut to the canvas and measured from its corner.
    const auto left = static_cast<float>(v.x), bottom = static_cast<float>(v.y);
    const float x0 = std::max(static_cast<float>(insets.left) * sx, left) - left;
    const float y0 = std::max(static_cast<float>(insets.bottom) * sy, bottom) - bottom;
    const float x1 =
        std::min(static_cast<float>(dw) - static_cast<float>(insets.right) * sx, left + static_cast<float>(v.width)) -
        left;
    const float y1 =
        std::min(static_cast<float>(dh) - static_cast<float>(insets.top) * sy, bottom + static_cast<float>(v.height)) -
        bottom;
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect SdlDevice::SafeArea() const
{
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    return CanvasSafeArea(dw, dh, ww, wh, overrides_.emulateCutOuts ? overrides_.insets : Insets{});
}

std::string SdlDevice::AddressToOpen(const std::string& url, const std::filesystem::path& shippedDir)
{
    if (url.find("://") != std::string::npos)
        return url;
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(shippedDir / url, ec);
    if (ec)
        file = shippedDir / url;
    std::string out = "file://";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : file.lexically_normal().generic_string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void SdlDevice::OpenURL(const std::string& url)
{
    const std::string address = AddressToOpen(url, DefaultAssetsDir());
    Log::Info("opening " + address);
    if (SDL_OpenURL(address.c_str()) != 0)
        Log::Warning(std::string("could not open the address: ") + SDL_GetError());
}
