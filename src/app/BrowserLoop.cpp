// The browser's frame loop: the page's animation frame steps the game, once
// the save folder has been copied in from IndexedDB. Nothing blocks: the
// browser paces the frames and shows them between calls.
#ifdef __EMSCRIPTEN__
#include "app/App.h"
#include "app/BrowserPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

namespace {

AppOptions options;
std::unique_ptr<AppSession> session; // lives as long as the page
std::string answer;

void Frame()
{
    if (session->Step().quit) {
        emscripten_cancel_main_loop();
        session->Close();
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*)
{
    if (session)
        session->PageHidden(e->hidden != 0);
    return EM_FALSE;
}

void Start(bool stored)
{
    options.saveStored = stored;
    session = std::make_unique<AppSession>(options);
    if (!session->Open()) {
        EM_ASM(if (Module.bfFailed) Module.bfFailed("The game could not start."););
        return;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    EM_ASM(if (Module.bfStarted) Module.bfStarted(););
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
}

} // namespace

extern "C" {
/// For the page's test: presses the named button as a tap would; 1 if it was there.
EMSCRIPTEN_KEEPALIVE int bf_press(const char* name)
{
    return session && session->PressNamed(name) ? 1 : 0;
}
/// For the page's test: the scene, its buttons and the progress, as JSON.
EMSCRIPTEN_KEEPALIVE const char* bf_state()
{
    answer = session ? session->DescribeState() : "null";
    return answer.c_str();
}
/// The page has written the full CJK faces (asked for by FetchCjkFaces).
EMSCRIPTEN_KEEPALIVE void bf_cjk_arrived()
{
    if (session)
        session->CjkFacesArrived();
}
/// pagehide: the page may be going for good; what is written goes to storage now.
EMSCRIPTEN_KEEPALIVE void bf_page_leaving()
{
    if (session)
        session->PageHidden(true);
}
}

int RunApp(const AppOptions& o)
{
    options = o;
    if (options.fontDir.empty())
        options.fontDir = "/fonts"; // the page's own cut-down faces
    browser::LoadSaveFolder(Start);
    return 0;
}
#endif
