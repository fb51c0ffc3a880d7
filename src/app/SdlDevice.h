#pragma once
#include "engine/Services.h"

#include <string>

struct SDL_Window;

/// The device facts of a desktop or phone, read through SDL. The whole window
/// counts as safe: desktop windows have no cut-outs.
class SdlDevice final : public Device
{
public:
    /// `language` overrides the system's preferred locale when not empty.
    SdlDevice(SDL_Window* window, std::string language, bool offline);

    std::string Language() const override;
    bool InternetReachable() const override { return !offline_; }
    int DayOfMonth() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    Rect SafeArea() const override;
    void OpenURL(const std::string& url) override;
    void SetBackButtonLeavesApp(bool leaves) override { backButtonLeavesApp_ = leaves; }

    bool backButtonLeavesApp() const { return backButtonLeavesApp_; }

private:
    SDL_Window* window_;
    std::string language_;
    bool offline_;
    bool backButtonLeavesApp_ = false;
};
