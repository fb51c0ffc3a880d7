#include "app/App.h"
#include "cli/OptionChecks.h"
#include "engine/Log.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

/// A closed terminal ends the game as SIGTERM does: SDL turns that into a
/// quit, and the store flushes on the way out.
void HangUp(int)
{
    std::raise(SIGTERM);
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGHUP, HangUp);
    // A write past the file-size limit then fails like a full disk (the store tells the player) instead of killing.
    std::signal(SIGXFSZ, SIG_IGN);
    AppOptions o;
    CLI::App cli{"Brickfield: a brick-breaking game for one finger, in a portrait window."};
    std::string size = "540x960";
    std::vector<std::string> presses, sets;
    cli.add_option("--size", size,
                   "Window size in pixels, WxH from 90x160 to 8192x8192 (the 9:16 canvas is letterboxed in)")
        ->capture_default_str();
    cli.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 switches at any time)");
    cli.add_option("--save", o.savePath, "Save file (default: $XDG_DATA_HOME/brickfield/save.db)")
        ->check(opt::NonEmpty());
    cli.add_option("--stage", o.stage, "Start stage N directly, for playtesting")->check(opt::Whole(1, 50));
    cli.add_option("--scene", o.scene, "Start in this scene")
        ->check(CLI::IsMember({"title", "menu", "Play", "Complete"}));
    std::string insets;
    cli.add_option("--language", o.language,
                   "Device language as a locale code (ja, en, ru, zh-TW, ko, es, ar, pt; another shows the texts for "
                   "other languages)")
        ->check(opt::LanguageCode());
    cli.add_flag("--offline", o.offline, "Report no internet connection");
    cli.add_option("--day", o.day, "Report this day of the month as today (the daily bonus)")->check(opt::DayOfMonth());
    cli.add_option("--safe-area", insets, "Emulate a phone's cut-outs: insets L,T,R,B in pixels of the window")
        ->check(opt::SafeAreaInsets());
    cli.add_flag("--mute", o.mute, "Play without sound");
    cli.add_option("--font-dir", o.fontDir, "Folder with the Noto fonts (default: the Debian font folders)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", o.seed, "Seed of the game's random numbers (default: a new one each run)")
        ->check(opt::Whole(0, opt::kMaxSeed));
    cli.add_option("--frames", o.frames, "Run N frames, then exit")->check(opt::Whole(1, opt::kMaxFrames));
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG (with --frames)")
        ->check(opt::NonEmpty());
    cli.add_option("--press", presses, "Click the button named NAME on frame FRAME (repeatable): NAME@FRAME");
    cli.add_flag("--fixed-step", o.fixedStep, "Advance exactly 1/60 s per frame and do not pace (reproducible runs)");
    cli.add_flag("--autoplay", o.autoplay, "Steer the paddle toward the ball by itself");
    cli.add_flag("--bot", o.bot, "Let the headless runner's bot play (aims, catches pickups, uses items)");
    cli.add_option("--set", sets,
                   "Write KEY=VALUE to the store before the first scene (repeatable); a key the game stores, with a "
                   "value in its range");
    cli.add_flag("--text-card", o.textCard, "Show a line of text in each of the eight languages");
    cli.add_flag("--stress-field", o.stressField, "Draw 154 blocks and ten balls, for frame timing");
    cli.add_option("--field-scale", o.fieldScale,
                   "Draw the playfield at this fraction of the window's resolution, 0.6 to 1 (default: lower it "
                   "only while frames run long)")
        ->check(opt::Number(0.6, 1.0));
    cli.add_flag("--frame-stats", o.frameStats, "Print the median and p99 frame time at exit");
    cli.add_option("--ad-fail", o.adFailure, "Make the rewarded video fail at this step: init, load or show");
    cli.add_flag("--verbose", o.verbose,
                 "Also print the debug log's information lines (warnings and errors always show)");

    try {
        cli.parse(argc, argv);
        std::string error;
        auto wh = opt::ParseSize(size, 90, 160, 8192, error);
        if (!wh)
            throw CLI::ValidationError("--size", error);
        o.width = wh->first;
        o.height = wh->second;
        for (const std::string& p : presses) {
            auto press = opt::ParsePress(p, error);
            if (!press)
                throw CLI::ValidationError("--press", error);
            o.presses.push_back(*press);
        }
        for (const std::string& s : sets) {
            auto set = opt::ParseStoreSet(s, error);
            if (!set)
                throw CLI::ValidationError("--set", error);
            o.sets.push_back(*set);
        }
        if (!o.adFailure.empty() && o.adFailure != "init" && o.adFailure != "load" && o.adFailure != "show")
            throw CLI::ValidationError("--ad-fail", "expected init, load or show, got '" + o.adFailure + "'");
        if (!insets.empty()) {
            ParseInsets(insets, o.insets);
            o.emulateCutOuts = true;
            if (o.insets.left + o.insets.right >= o.width || o.insets.top + o.insets.bottom >= o.height)
                throw CLI::ValidationError("--safe-area", "the insets '" + insets + "' leave nothing of a " +
                                                              std::to_string(o.width) + "x" + std::to_string(o.height) +
                                                              " window");
        }
        if (!o.screenshot.empty() && o.frames == 0)
            throw CLI::ValidationError("--screenshot", "needs --frames N");
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brickfield: %s (see --help)\n", e.what());
        return 2;
    }
    Log::SetQuiet(!o.verbose);
    return RunApp(o);
}
