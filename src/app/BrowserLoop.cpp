// The browser's frame loop: the page's animation frame steps the game, once
// the save folder has been copied in from IndexedDB. Nothing blocks: the
// browser paces the frames and shows them between calls. Also the page's
// test hooks.
#include "app/App.h"
#include "app/BrowserPlatform.h"
#include "engine/Engine.h"
#include "engine/Ui.h"
#include "engine/UiLayout.h"
#include "sim/lib/UiDump.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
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
        session->SetPageHidden(e->hidden != 0);
    return EM_FALSE;
}

std::string DescribeState(const AppSession& s)
{
    const Engine* engine = s.engine();
    if (!engine)
        return "null";
    UiLayout layout;
    layout.Build(*engine);
    std::string slider = "null";
    for (const UiNode& n : layout.nodes())
        if (n.object->GetComponent<Slider>()) {
            char rect[96];
            std::snprintf(rect, sizeof rect, "[%.1f,%.1f,%.1f,%.1f]", static_cast<double>(n.rect.x),
                          static_cast<double>(n.rect.y), static_cast<double>(n.rect.width),
                          static_cast<double>(n.rect.height));
            slider = rect;
            break;
        }
    float paddle = 0;
    if (const GameObject* player = engine->Find("Player"))
        paddle = player->transform().position().x;
    // Where the lowest ball is across the field, for a test that steers away from it.
    std::string ball = "null";
    float lowest = 1e9f;
    for (const GameObject* b : engine->FindGameObjectsWithTag("ball"))
        if (b->transform().position().y < lowest) {
            lowest = b->transform().position().y;
            ball = std::to_string(b->transform().position().x);
        }
    int dw = 0, dh = 0;
    s.DrawableSize(&dw, &dh);
    // The frame times of the last ten seconds, when they are kept (?frame-stats).
    char numbers[420];
    std::snprintf(numbers, sizeof numbers,
                  ",\"paddle\":%.3f,\"clear\":%d,\"stage\":%d,\"cleared\":%d,\"frame\":%ld,\"commits\":%ld,"
                  "\"fingers\":%zu,\"held\":%d,\"slider\":%s,\"frame_ms_median\":%.2f,\"frame_ms_p99\":%.2f,"
                  "\"drawable\":[%d,%d],\"ball\":%s,\"ad_held\":%d,\"coins\":%d",
                  static_cast<double>(paddle), SaveStore::ReadInt(Keys::IsGameClear, 0),
                  SaveStore::ReadInt(Keys::StageLevel, 0), SaveStore::ReadInt(Keys::CLEAR, 0), s.frame(),
                  s.store()->CommitCount(), s.fingers(), engine->held() ? 1 : 0, slider.c_str(),
                  s.stats().RecentFrameMs(600, 0.5), s.stats().RecentFrameMs(600, 0.99), dw, dh, ball.c_str(),
                  s.adHeld() ? 1 : 0, SaveStore::ReadInt(Keys::Coin, 0));
    // The dump is one JSON object: the page's figures go in before its end.
    std::string state = DumpUi(*engine);
    state.pop_back();
    return state + ",\"scene\":" + JsonString(engine->activeScene()) + numbers +
           ",\"notice\":" + JsonString(s.store()->status().notice) + "}";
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
    return session && session->PressAsTapped(name) ? 1 : 0;
}
/// For the page's test: the interface dump (what is on view, and whether a
/// press reaches it) with the scene, the progress and the play's figures.
EMSCRIPTEN_KEEPALIVE const char* bf_state()
{
    answer = session ? DescribeState(*session) : "null";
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
        session->SetPageHidden(true);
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
