#include "app/App.h"
#include "engine/Log.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

namespace {

bool ParseSize(const std::string& s, int& w, int& h)
{
    int a = 0, b = 0;
    char x = 0;
    if (std::sscanf(s.c_str(), "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 90 || b < 160 || a > 8192 ||
        b > 8192)
        return false;
    w = a;
    h = b;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    AppOptions o;
    CLI::App cli{"Brickfield: a brick-breaking game for one finger, in a portrait window."};
    std::string size = "540x960";
    std::vector<std::string> presses, sets;
    cli.add_option("--size", size, "Window size in pixels, WxH (the 9:16 canvas is letterboxed in)")
        ->capture_default_str();
    cli.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 switches at any time)");
    cli.add_option("--save", o.savePath, "Save file (default: $XDG_DATA_HOME/brickfield/save.db)");
    cli.add_option("--stage", o.stage, "Start stage N directly, for playtesting")->check(CLI::Range(1, 50));
    cli.add_option("--scene", o.scene, "Start in this scene")
        ->check(CLI::IsMember({"title", "menu", "Play", "Complete"}));
    cli.add_option("--language", o.language, "Device language code (ja, en, ru, zh, ko, es, ar, pt)");
    cli.add_flag("--offline", o.offline, "Report no internet connection");
    cli.add_flag("--mute", o.mute, "Play without sound");
    cli.add_option("--font-dir", o.fontDir, "Folder with the Noto fonts (default: the Debian font folders)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", o.seed, "Seed of the game's random numbers (default: a new one each run)");
    cli.add_option("--frames", o.frames, "Run N frames, then exit")->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG (with --frames)");
    cli.add_option("--press", presses, "Click the button named NAME on frame FRAME (repeatable): NAME@FRAME");
    cli.add_flag("--fixed-step", o.fixedStep, "Advance exactly 1/60 s per frame and do not pace (reproducible runs)");
    cli.add_flag("--autoplay", o.autoplay, "Steer the paddle toward the ball by itself");
    cli.add_flag("--bot", o.bot, "Let the headless runner's bot play (aims, catches pickups, uses items)");
    cli.add_option("--set", sets, "Write KEY=VALUE to the store before the first scene (repeatable)");
    cli.add_flag("--text-card", o.textCard, "Show a line of text in each of the eight languages");
    cli.add_flag("--stress-field", o.stressField, "Draw 154 blocks and ten balls, for frame timing");
    cli.add_flag("--frame-stats", o.frameStats, "Print the median and p99 frame time at exit");
    cli.add_option("--ad-fail", o.adFailure, "Make the rewarded video fail at this step: init, load or show");
    cli.add_flag("--verbose", o.verbose,
                 "Also print the debug log's information lines (warnings and errors always show)");

    try {
        cli.parse(argc, argv);
        if (!ParseSize(size, o.width, o.height))
            throw CLI::ValidationError("--size", "expected WxH, for example 540x960, got '" + size + "'");
        for (const std::string& p : presses) {
            const auto at = p.rfind('@');
            long frame = 0;
            try {
                frame = at == std::string::npos ? 0 : std::stol(p.substr(at + 1));
            } catch (const std::exception&) {
                frame = 0;
            }
            if (at == std::string::npos || at == 0 || frame <= 0)
                throw CLI::ValidationError("--press", "expected NAME@FRAME with FRAME from 1, got '" + p + "'");
            o.presses.emplace_back(p.substr(0, at), frame);
        }
        for (const std::string& s : sets) {
            const auto eq = s.find('=');
            int value = 0;
            bool ok = eq != std::string::npos && eq > 0;
            if (ok) {
                try {
                    size_t used = 0;
                    value = std::stoi(s.substr(eq + 1), &used);
                    ok = used == s.size() - eq - 1;
                } catch (const std::exception&) {
                    ok = false;
                }
            }
            if (!ok)
                throw CLI::ValidationError("--set", "expected KEY=VALUE with a whole number, got '" + s + "'");
            o.sets.emplace_back(s.substr(0, eq), value);
        }
        if (!o.adFailure.empty() && o.adFailure != "init" && o.adFailure != "load" && o.adFailure != "show")
            throw CLI::ValidationError("--ad-fail", "expected init, load or show, got '" + o.adFailure + "'");
        if (!o.screenshot.empty() && o.frames == 0)
            throw CLI::ValidationError("--screenshot", "needs --frames N");
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brickfield: %s\nRun 'brickfield --help' for the options.\n", e.what());
        return 2;
    }
    Log::SetQuiet(!o.verbose);
    return RunApp(o);
}
