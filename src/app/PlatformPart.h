#pragma once
#include "app/App.h"
#include "content/Scenes.h"
#include "engine/DeviceOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
class AnalyticsStorage;
class AnalyticsTransport;
class Device;
class SaveStore;
class PlacementAdvertising;

/// What the desktop and the browser do differently under the shared front
/// end. Each platform has one file that defines these (DesktopPlatform.cpp,
/// BrowserPlatform.cpp); the build compiles the one of its platform.
namespace PlatformPart {

/// How much of the data files a start checks: the browser's come packed by a
/// build that checked them all (scripts/web), and a phone's start is short.
AssetCheck StartAssetCheck();
/// SDL window flags beyond OpenGL and resizable.
uint32_t WindowFlags();
/// The pixels GL draws into.
void DrawableSize(SDL_Window* window, int* width, int* height);
/// The save at the command line's path or the platform's own place, with
/// whatever the platform does after each commit.
std::unique_ptr<SaveStore> OpenSave(const AppOptions& options);
std::unique_ptr<Device> MakeDevice(SDL_Window* window, const DeviceOverrides& overrides);
/// Whether the back key, unanswered by the game, leaves the app.
bool BackKeyLeaves(const Device& device);
/// Before each frame: fits the drawable to where it is shown; true when its size changed.
bool FitDrawable();
/// The largest share of the drawable's resolution the 3D field is drawn at;
/// the interface always gets the whole of it.
float FieldScaleCeiling();
/// A text needs CJK letters the open faces lack: the browser fetches the full
/// faces (then AppSession::CjkFacesArrived); the desktop has them all already.
void FetchCjkFaces();
/// The web ad network's rewarded videos, when the build names a publisher;
/// null: the local video card serves. `soundOn` tells whether the game is
/// heard now.
std::unique_ptr<PlacementAdvertising> MakeAdNetwork(std::function<bool()> soundOn);
/// The game went out of sight (or may be going for good): what is saved goes
/// to where the platform keeps it, even when nothing is new.
void KeepSave();
/// What carries analytics batches to `url`: libcurl on the desktop, fetch and a
/// beacon on leaving in the browser.
std::unique_ptr<AnalyticsTransport> AnalyticsTransportTo(const std::string& url);
/// Where the unsent analytics events of the run's save are kept: a file beside
/// it on the desktop, the page's local storage in the browser.
std::unique_ptr<AnalyticsStorage> AnalyticsStorageBeside(const AppOptions& options);

/// A named moment of the start, for timing the first load (the browser's
/// performance timeline; nothing on the desktop).
void Mark(const char* moment);

} // namespace PlatformPart
