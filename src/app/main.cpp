/*
 * Turns the command line into an AppOptions, runs the game with it and returns the exit status.
 * Some options are bound straight to fields of that struct, while those in SharedOptions are
 * copied across once everything has been checked. Parsing comes first, then the checks that need
 * several values together, and the game starts after both. Help ends with 0 and a bad option with
 * 2; otherwise the game's own code is returned, unless console output was lost.
 */
#include "app/App.h"
#include "app/TextRenderer.h"
#include "cli/FilePlaces.h"
#include "cli/OptionChecks.h"
#include "cli/SharedOptions.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "store/SaveStore.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

namespace {

/// A closed terminal ends the game as SIGTERM does: SDL turns that into a
/// quit, and the store flushes on the way out.
void HangUp(int)
{
    // Raising a signal is among the few things POSIX allows inside a handler. Until something
    // handles SIGTERM, its default action ends the process at once.
    std::raise(SIGTERM);
}

} // namespace

int main(int argc, char** argv)
{
    // Both signals are set before any other work, so they also cover option parsing.
    std::signal(SIGHUP, HangUp);
    // A write past the file-size limit then fails like a full disk (the store tells the player) instead of killing.
    std::signal(SIGXFSZ, SIG_IGN);
    // The parser keeps references to these locals and writes into them during parse, so they must
    // live at least that long.
    AppOptions o;
    CLI::App cli{"Brickfield: a brick-breaking game for one finger, in a portrait window."};
    SharedOptions shared;
    SharedOptionSet sharedSet(cli, shared,
                              {.seed = "default: a new one each run",
                               .stage = "Start stage N directly, for playtesting",
                               .scene = "Start in this scene",
                               .frames = "Run N frames, then exit",
                               .save = "Save file (default: $XDG_DATA_HOME/brickfield/save.db)",
                               .screen = "the window",
                               .isScene = [](std::string_view name) {
                                   // The scene table is the game's; ask it rather than keep a copy of the names.
                                   Engine probe;
                                   // This engine exists just for the lookup and is gone when the
                                   // function returns; the game does not use it.
                                   RegisterGameScenes(probe);
                                   return probe.HasScene(name);
                               }});
    // Kept as text while parsing and split into width and height afterwards; the default shows in
    // the help.
    std::string size = "540x960";
    cli.add_option("--size", size,
                   "Window size in pixels, WxH from 90x160 to 8192x8192 (the 9:16 canvas is letterboxed in)")
        ->capture_default_str();
    cli.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 switches at any time)");
    cli.add_flag("--mute", o.mute, "Play without sound");
    // This check asks merely that the folder exists; whether it holds the needed fonts is tested
    // after parsing.
    cli.add_option("--font-dir", o.fontDir, "Folder with the Noto fonts (default: the Debian font folders)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG (with --frames)")
        ->check(opt::NonEmpty());
    cli.add_flag("--fixed-step", o.fixedStep, "Advance exactly 1/60 s per frame and do not pace (reproducible runs)");
    cli.add_flag("--chase-ball", o.autoplay,
                 "Steer the paddle toward the ball by itself, and nothing else (steady pictures and timings)");
    cli.add_flag("--text-card", o.textCard, "Show a line of text in each of the eight languages");
    cli.add_flag("--stress-field", o.stressField, "Draw 154 blocks and ten balls, for frame timing");
    cli.add_option("--field-scale", o.fieldScale,
                   "Draw the playfield at this fraction of the window's resolution, 0.6 to 1 (default: lower it "
                   "only while frames run long)")
        ->check(opt::Number(0.6, 1.0));
    cli.add_flag("--frame-stats", o.frameStats, "Print the median and p99 frame time at exit");
    cli.add_option("--analytics-url", o.analyticsUrl,
                   "Post analytics batches here (a collector's /v1/events) once the player agrees, instead of the "
                   "build's address; empty: nothing is sent and nobody is asked")
        ->check(CLI::Validator(
            [](std::string& url) -> std::string {
                static const std::regex kUrl(R"(^https?://[^\s"\\]+$)");
                return url.empty() || std::regex_match(url, kUrl) ? ""
                                                                  : "must be empty or an http(s) address without "
                                                                    "spaces or quotes";
            },
            "URL"));

    // The checks after parse throw the same ValidationError the parser uses, so every rejected
    // option leaves through one handler with one message format.
    try {
        cli.parse(argc, argv);
        std::string error;
        auto wh = opt::ParseSize(size, 90, 160, 8192, error);
        if (!wh)
            throw CLI::ValidationError("--size", error);
        o.width = wh->first;
        o.height = wh->second;
        // Has to follow the size parsing, because it is given the final width and height; by
        // default the text reads "a 540x960 window".
        sharedSet.Finish(o.width, o.height,
                         "a " + std::to_string(o.width) + "x" + std::to_string(o.height) + " window");
        // The picture is taken from the last frame, so a run without a frame count has none to
        // write.
        if (!o.screenshot.empty() && shared.frames == 0)
            throw CLI::ValidationError("--screenshot", "needs --frames N");
        if (!o.screenshot.empty()) {
            // An empty savePath stands for the default place, so the real path is filled in before
            // the output place is checked against it.
            const std::string save = shared.savePath.empty() ? SaveStore::DefaultPath().string() : shared.savePath;
            if (std::string problem = opt::CheckOutputPlace(o.screenshot, save, {}); !problem.empty())
                throw CLI::ValidationError("--screenshot", problem);
        }
        if (!o.fontDir.empty())
            if (std::string lacked = TextRenderer::FontsLackedBy(o.fontDir); !lacked.empty())
                throw CLI::ValidationError("--font-dir", "'" + Echoed(o.fontDir) + "' " + lacked);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise asking for
        // help would be reported as an error with status 2.
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brickfield: %s (see --help)\n", opt::ShownError(e.what()).c_str());
        return 2;
    }
    // Fields bound directly above, such as fullscreen and mute, are already in place and are not
    // repeated here.
    o.seed = shared.seed;
    o.stage = shared.stage;
    o.scene = shared.scene;
    o.savePath = shared.savePath;
    o.language = shared.device.language;
    o.offline = shared.device.offline;
    o.day = shared.device.day;
    o.emulateCutOuts = shared.device.emulateCutOuts;
    o.insets = shared.device.insets;
    o.frames = shared.frames;
    o.presses = shared.presses;
    o.sets = shared.sets;
    o.adFailure = shared.adFailure;
    // The shared autoplay option lands in bot, because autoplay in AppOptions already belongs to
    // --chase-ball. Swapping the two would change what both options do.
    o.bot = shared.autoplay;
    o.verbose = shared.verbose;
    // Set before the game starts, so that its start-up messages follow the choice too.
    Log::SetQuiet(!o.verbose);
    const int code = RunApp(o);
    // What was asked for on the console (--frame-stats) lost to a full disk is a failed run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // Output to stdout may be buffered, so a failed write can first show at the flush, while
        // ferror remembers one that failed earlier.
        std::fprintf(stderr, "brickfield: the output could not be written in full: %s\n", std::strerror(errno));
        // A failure code from the game is kept: 3 stays 3, while 0 becomes 1.
        return code ? code : 1;
    }
    return code;
}
