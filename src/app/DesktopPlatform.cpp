// The desktop's side of the front end: a high-DPI window, the save in the
// user's data folder, the device read through SDL and the system.
#include "app/PlatformPart.h"
#include "app/SdlDevice.h"
#include "platform/PlacementAdvertising.h"
#include "store/SaveStore.h"

#include <SDL2/SDL.h>

namespace PlatformPart {

AssetCheck StartAssetCheck()
{
    // Files beside the binary can be edited: a broken one is named before anything opens.
    return AssetCheck::Full;
}

uint32_t WindowFlags()
{
    return SDL_WINDOW_ALLOW_HIGHDPI;
}

void DrawableSize(SDL_Window* window, int* width, int* height)
{
    SDL_GL_GetDrawableSize(window, width, height);
}

std::unique_ptr<SaveStore> OpenSave(const AppOptions& options)
{
    return SaveStore::Open(options.savePath.empty() ? SaveStore::DefaultPath()
                                                    : std::filesystem::path(options.savePath));
}

std::unique_ptr<Device> MakeDevice(SDL_Window* window, const DeviceOverrides& overrides)
{
    return std::make_unique<SdlDevice>(window, overrides);
}

bool BackKeyLeaves(const Device& device)
{
    return static_cast<const SdlDevice&>(device).backButtonLeavesApp();
}

bool FitDrawable()
{
    return false; // the window system resizes the drawable with the window
}

float FieldScaleCeiling()
{
    return 1; // the field's resolution follows the frame cost alone
}

void KeepSave() {}

void FetchCjkFaces() {}

void Mark(const char*) {}

std::unique_ptr<PlacementAdvertising> MakeAdNetwork(std::function<bool()>)
{
    return nullptr; // the web ad network serves pages only
}

} // namespace PlatformPart
