#pragma once
// The browser's side of the platform: device facts from the page, the save
// folder on IndexedDB, the canvas sized to the screen. Only the WebAssembly
// build compiles it; the desktop's counterparts are SdlDevice and the files.
#include "engine/DeviceOptions.h"
#include "engine/Platform.h"

#include <string>

/// The device facts of the page: the language from navigator.languages,
/// reachability from navigator.onLine, the safe area from the page's
/// env(safe-area-inset-*), the day from the local date. As on the desktop the
/// screen is the canvas's part of the page (letterbox bars aside).
class BrowserDevice final : public Device
{
public:
    /// The overrides are the URL's (language, offline, day, safe-area).
    explicit BrowserDevice(DeviceOverrides overrides);

    std::string Language() const override;
    bool InternetReachable() const override;
    int DayOfMonth() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    Rect SafeArea() const override;
    /// In a new tab, never in place of the game.
    void OpenURL(const std::string& url) override;
    void SetBackButtonLeavesApp(bool) override {}
    /// Buzzes where the browser offers it (phones' browsers mostly); elsewhere nothing.
    void Vibrate(int milliseconds) override;

private:
    DeviceOverrides overrides_;
};

namespace browser {

/// Where the save lives: a folder the page keeps in IndexedDB.
inline constexpr const char* kSaveFolder = "/save";

/// Mounts the save folder and copies the stored files into it, then calls
/// `ready(stored)`: false when the browser keeps no storage for the page
/// (private mode, storage turned off), in which case nothing will persist.
void LoadSaveFolder(void (*ready)(bool stored));
/// Copies the save folder out to IndexedDB; one copy at a time, the calls in
/// between folded into one more.
void SyncSaveFolder();

/// Sizes the canvas to its place on the page in device pixels, at most
/// `maxPixelRatio` per CSS pixel (the ratio used goes to `ratio`). True when
/// the size changed. Called at the start of each frame, it also reads the
/// page's safe-area insets and size for the frame (BrowserDevice::SafeArea).
bool FitCanvasToPage(double maxPixelRatio, double& ratio);

} // namespace browser
