// The browser's side of the front end: the device facts from the page, the
// save folder on IndexedDB, the canvas sized to the screen.
#include "app/BrowserPlatform.h"

#include "app/CanvasFit.h"
#include "app/PlatformPart.h"
#include "app/SdlDevice.h"
#include "engine/Log.h"
#include "store/SaveLock.h"
#include "store/SaveStore.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// clang-format off
EM_JS(char*, bf_page_language, (), {
    const list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || "en"];
    return stringToNewUTF8(String(list[0] || "en"));
});

EM_JS(int, bf_page_online, (), {
    return navigator.onLine === false ? 0 : 1;
});

// The insets in CSS pixels, top right bottom left, read through a probe element
// styled with env(safe-area-inset-*).
EM_JS(void, bf_page_safe_insets, (double* out), {
    let probe = document.getElementById("bf-safe-area");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "bf-safe-area";
        probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
    }
    const s = getComputedStyle(probe);
    const v = [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].map(x => parseFloat(x) || 0);
    for (let i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = v[i];
});

EM_JS(void, bf_page_open, (const char* url), {
    const w = window.open(UTF8ToString(url), "_blank", "noopener");
    if (w) w.opener = null;
});

// Browsers without vibration are left alone, and so is a page nobody has
// touched yet (Chromium blocks the call then and says so on the console):
// a buzz is never worth a console message.
EM_JS(void, bf_page_vibrate, (int ms), {
    if (typeof navigator.vibrate !== "function") return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});

// The page fetches the faces (index.html): it knows their file and counts the bytes.
EM_JS(void, bf_page_fetch_cjk, (), {
    if (Module.bfFetchCjk) Module.bfFetchCjk();
});

// Read back by scripts/web-measure for its breakdown of the first load.
EM_JS(void, bf_page_mark, (const char* moment), {
    if (self.performance && performance.mark) performance.mark("bf:" + UTF8ToString(moment));
});

// `ready` is a function pointer taking an int, passed as a number. The read
// itself began as the script loaded (web/save-read.js): usually it is over.
EM_JS(void, bf_save_load, (const char* folder, int ready), {
    Module.bfReadSave(UTF8ToString(folder)).then(ok => dynCall("vi", ready, [ok ? 1 : 0]));
});

EM_JS(int, bf_save_in_use, (), {
    return Module.bfSaveInUse ? 1 : 0;
});

EM_JS(void, bf_save_sync, (), {
    if (!Module.bfSaveStored || Module.bfSaveInUse) return;
    if (Module.bfSyncing) { Module.bfSyncAgain = true; return; }
    Module.bfSyncing = true;
    FS.syncfs(false, err => {
        Module.bfSyncing = false;
        if (err && !Module.bfSyncWarned) {
            Module.bfSyncWarned = true;
            console.warn("save: could not write to the browser's storage:", err);
        }
        if (!err) Module.bfSyncWarned = false;
        _bf_save_synced(err ? 0 : 1);
        if (Module.bfSyncAgain) { Module.bfSyncAgain = false; _bf_sync_save(); }
    });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void bf_sync_save()
{
    browser::SyncSaveFolder();
}

/// A copy to the browser's storage ended: a refusal (quota, storage cleared) is
/// a save that fails, and the player hears of it as of a full disk.
extern "C" EMSCRIPTEN_KEEPALIVE void bf_save_synced(int ok)
{
    SaveStore::Current().SetStorageBelowFailing(ok == 0);
}

BrowserDevice::BrowserDevice(DeviceOverrides overrides) : overrides_(std::move(overrides)) {}

namespace {

/// The page's insets and the canvas's CSS size, read once a frame: each read
/// makes the browser work out its styles and layout, and every panel asks.
struct PageGeometry
{
    bool known = false;
    double insets[4] = {0, 0, 0, 0}; ///< CSS pixels: top, right, bottom, left
    double cssWidth = 0, cssHeight = 0;
} frameGeometry;

PageGeometry ReadPageGeometry()
{
    PageGeometry g;
    g.known = true;
    bf_page_safe_insets(g.insets);
    emscripten_get_element_css_size("#canvas", &g.cssWidth, &g.cssHeight);
    return g;
}

/// This frame's geometry, or (before the first frame) the page's as it is now.
PageGeometry PageNow()
{
    return frameGeometry.known ? frameGeometry : ReadPageGeometry();
}

void CanvasPixels(int& w, int& h)
{
    emscripten_get_canvas_element_size("#canvas", &w, &h);
}

} // namespace

std::string BrowserDevice::Language() const
{
    if (!overrides_.language.empty())
        return overrides_.language;
    char* code = bf_page_language();
    std::string language = code ? code : "en";
    std::free(code);
    return language;
}

bool BrowserDevice::InternetReachable() const
{
    return !overrides_.offline && bf_page_online() != 0;
}

int BrowserDevice::DayOfMonth() const
{
    return ::DayOfMonth(overrides_);
}

int BrowserDevice::ScreenWidth() const
{
    int w = 0, h = 0;
    CanvasPixels(w, h);
    return FitCanvas(w, h).width;
}

int BrowserDevice::ScreenHeight() const
{
    int w = 0, h = 0;
    CanvasPixels(w, h);
    return FitCanvas(w, h).height;
}

Rect BrowserDevice::SafeArea() const
{
    const PageGeometry page = PageNow();
    Insets insets = overrides_.insets;
    if (!overrides_.emulateCutOuts) {
        const double* css = page.insets; // top, right, bottom, left
        insets = {static_cast<int>(std::lround(css[3])), static_cast<int>(std::lround(css[0])),
                  static_cast<int>(std::lround(css[1])), static_cast<int>(std::lround(css[2]))};
    }
    int w = 0, h = 0;
    CanvasPixels(w, h);
    // The insets are in CSS pixels, the page's window pixels.
    return SdlDevice::CanvasSafeArea(w, h, static_cast<int>(std::lround(page.cssWidth)),
                                     static_cast<int>(std::lround(page.cssHeight)), insets);
}

void BrowserDevice::OpenURL(const std::string& url)
{
    Log::Info("opening " + url);
    bf_page_open(url.c_str());
}

void BrowserDevice::Vibrate(int milliseconds)
{
    if (milliseconds > 0)
        bf_page_vibrate(milliseconds);
}

namespace browser {

void LoadSaveFolder(void (*ready)(bool stored))
{
    static void (*answer)(bool) = nullptr;
    answer = ready;
    store::SaveLock::SetPlatformLock([](const std::filesystem::path&) { return bf_save_in_use() != 0; });
    void (*answered)(int) = [](int stored) { answer(stored != 0); };
    bf_save_load(kSaveFolder, static_cast<int>(reinterpret_cast<intptr_t>(answered)));
}

void SyncSaveFolder()
{
    bf_save_sync();
}

bool FitCanvasToPage(double maxPixelRatio, double& ratio)
{
    frameGeometry = ReadPageGeometry();
    const double cssWidth = frameGeometry.cssWidth, cssHeight = frameGeometry.cssHeight;
    ratio = std::min(emscripten_get_device_pixel_ratio(), maxPixelRatio);
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size("#canvas", &cw, &ch);
    if (cw == w && ch == h)
        return false;
    emscripten_set_canvas_element_size("#canvas", w, h);
    return true;
}

} // namespace browser

namespace {

/// Device pixels per CSS pixel at most for the canvas: the interface and its
/// text are drawn at the screen's own resolution up to here.
constexpr double kMaxPixelRatio = 3.0;
/// The field's pixels per CSS pixel at most: beyond it the fill rate costs
/// more frame time than the sharper 3D picture is worth, so a finer screen
/// gets the field drawn smaller and scaled up under a crisp interface.
constexpr double kMaxFieldRatio = 2.0;
double canvasRatio = 1; ///< device pixels per CSS pixel of the canvas, as last fitted

} // namespace

namespace PlatformPart {

AssetCheck StartAssetCheck()
{
    // The stage files and the scenes' text ids were checked when scripts/web packed them.
    return AssetCheck::TextsOnly;
}

uint32_t WindowFlags()
{
    return 0; // the page sizes the canvas to the screen's pixels itself (FitDrawable)
}

void DrawableSize(SDL_Window*, int* width, int* height)
{
    // The canvas's own size: SDL would answer with its window size times its own ratio.
    emscripten_get_canvas_element_size("#canvas", width, height);
}

std::unique_ptr<SaveStore> OpenSave(const AppOptions& options)
{
    // A browser that keeps nothing for the page (private mode, storage refused) will not keep a save later either.
    std::unique_ptr<SaveStore> store =
        !options.saveStored && options.savePath.empty()
            ? SaveStore::NotKept()
            : SaveStore::Open(options.savePath.empty() ? std::filesystem::path(browser::kSaveFolder) / "save.db"
                                                       : std::filesystem::path(options.savePath));
    // Commits land in the page's memory; the browser's storage gets a copy after each.
    store->SetOnCommit(browser::SyncSaveFolder);
    return store;
}

std::unique_ptr<Device> MakeDevice(SDL_Window*, const DeviceOverrides& overrides)
{
    return std::make_unique<BrowserDevice>(overrides);
}

bool BackKeyLeaves(const Device&)
{
    return false; // the page stays; the browser's own back button leaves it
}

bool FitDrawable()
{
    return browser::FitCanvasToPage(kMaxPixelRatio, canvasRatio);
}

float FieldScaleCeiling()
{
    return canvasRatio > kMaxFieldRatio ? static_cast<float>(kMaxFieldRatio / canvasRatio) : 1.0f;
}

void KeepSave()
{
    browser::SyncSaveFolder();
}

void FetchCjkFaces()
{
    bf_page_fetch_cjk();
}

void Mark(const char* moment)
{
    bf_page_mark(moment);
}

} // namespace PlatformPart
