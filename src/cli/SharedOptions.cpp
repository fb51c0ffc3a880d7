#include "cli/SharedOptions.h"

#include "cli/FilePlaces.h"
#include "cli/OptionChecks.h"
#include "engine/Format.h"
#include "store/Keys.h"

namespace {

CLI::Validator SceneName(std::function<bool(std::string_view)> isScene)
{
    return CLI::Validator(
        [isScene = std::move(isScene)](std::string& text) -> std::string {
            return isScene(text) ? "" : "no scene named '" + Echoed(text) + "'";
        },
        "a scene's name");
}

CLI::Validator AdFailure()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text == "init" || text == "load" || text == "show"
                       ? ""
                       : "expected init, load or show, got '" + Echoed(text) + "'";
        },
        "init, load or show");
}

} // namespace

SharedOptionSet::SharedOptionSet(CLI::App& app, SharedOptions& into, const SharedOptionWords& words) : into_(into)
{
    app.add_option("--seed", into.seed, "Seed of the game's random numbers and the bot's (" + words.seed + ")")
        ->check(opt::Whole(0, opt::kMaxSeed));
    app.add_option("--stage", into.stage, words.stage)->check(opt::Whole(1, kStageCount));
    app.add_option("--scene", into.scene, words.scene)->check(SceneName(words.isScene));
    // Only the default save's folder is made: a typing error in a path must not make folders.
    app.add_option("--save", into.savePath, words.save)->check(opt::NonEmpty() & opt::FilePlace());
    app.add_option("--frames", into.frames, words.frames)->check(opt::Whole(1, opt::kMaxFrames));
    app.add_flag("--autoplay", into.autoplay,
                 "Let the bot play: it meets the ball, aims at what is left, catches pickups, uses items");
    app.add_option("--press", presses_, "Press the button named NAME on frame FRAME (repeatable): NAME@FRAME");
    app.add_option("--set", sets_,
                   "Write KEY=VALUE to the store before the first scene (repeatable); a key the game stores, with a "
                   "value in its range");
    app.add_option("--language", into.device.language,
                   "Device language as a locale code (ja, en, ru, zh-TW, ko, es, ar, pt; another shows the texts for "
                   "other languages)")
        ->check(opt::LanguageCode());
    app.add_flag("--offline", into.device.offline, "Report no internet connection");
    app.add_option("--day", into.device.day, "Report this day of the month as today (the daily bonus)")
        ->check(opt::DayOfMonth());
    app.add_option("--safe-area", insets_, "Emulate a phone's cut-outs: insets L,T,R,B in pixels of " + words.screen)
        ->check(opt::SafeAreaInsets());
    app.add_option("--ad-fail", into.adFailure, "Make the rewarded video fail at this step: init, load or show")
        ->check(AdFailure());
    app.add_flag("--verbose", into.verbose,
                 "Also print the debug log's information lines (warnings and errors always show)");
}

void SharedOptionSet::Finish(int width, int height, const std::string& screen)
{
    std::string error;
    for (const std::string& p : presses_) {
        auto press = opt::ParsePress(p, error);
        if (!press)
            throw CLI::ValidationError("--press", error);
        into_.presses.push_back(*press);
    }
    for (const std::string& s : sets_) {
        auto set = opt::ParseStoreSet(s, error);
        if (!set)
            throw CLI::ValidationError("--set", error);
        into_.sets.push_back(*set);
    }
    if (!insets_.empty()) {
        ParseInsets(insets_, into_.device.insets);
        into_.device.emulateCutOuts = true;
        const Insets& in = into_.device.insets;
        if (in.left + in.right >= width || in.top + in.bottom >= height)
            throw CLI::ValidationError("--safe-area",
                                       "the insets '" + Echoed(insets_) + "' leave nothing of " + screen);
    }
}
