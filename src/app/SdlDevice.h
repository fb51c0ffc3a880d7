#pragma once
#include "engine/DeviceOptions.h"
#include "engine/Platform.h"

#include <filesystem>
#include <string>

struct SDL_Window;
struct ifaddrs;

/// The device facts of a desktop or phone, read through SDL and the system,
/// unless the command line set them. The screen is the canvas's part of the
/// window (letterbox bars aside), and the safe area is that part clear of the
/// emulated cut-outs; without them the whole window is safe.
class SdlDevice final : public Device
{
public:
    SdlDevice(SDL_Window* window, DeviceOverrides overrides);

    std::string Language() const override;
    bool InternetReachable() const override;
    int DayOfMonth() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    Rect SafeArea() const override;
    void OpenURL(const std::string& url) override;
    void SetBackButtonLeavesApp(bool leaves) override { backButtonLeavesApp_ = leaves; }
    /// Desktops have no motor to buzz.
    void Vibrate(int) override {}

    bool backButtonLeavesApp() const { return backButtonLeavesApp_; }

    /// The system's preferred locale as a code ("zh-TW", "pt-BR", "en"), "en" when it gives none.
    static std::string SystemLanguage();
    /// Whether any interface of the list is up, not the loopback, and has an
    /// IPv4 address or an IPv6 one beyond its own link.
    static bool AnyNetwork(const ifaddrs* list);
    /// The safe part of a canvas letterboxed into a drawable of `dw` x `dh`
    /// pixels, with cut-out insets given in pixels of a `ww` x `wh` window;
    /// measured from the canvas's bottom-left corner.
    static Rect CanvasSafeArea(int dw, int dh, int ww, int wh, const Insets& insets);
    /// The address the system is handed: a web address as it is; a bare file
    /// name (a page shipped with the game) as a file address in `shippedDir`.
    static std::string AddressToOpen(const std::string& url, const std::filesystem::path& shippedDir);

private:
    SDL_Window* window_;
    DeviceOverrides overrides_;
    bool backButtonLeavesApp_ = false;
    mutable double checkedAt_ = -1; ///< when the interfaces were last read
    mutable bool reachable_ = true;
};
