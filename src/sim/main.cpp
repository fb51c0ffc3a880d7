// brickfield-sim: the game without a window, at a fixed step.
#include "platform/OfflineAdvertising.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "sim/lib/Balance.h"
#include "sim/lib/Recording.h"
#include "sim/lib/StageRun.h"
#include "sim/lib/UiDump.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "cli/OptionChecks.h"
#include "cli/FilePlaces.h"
#include "cli/SharedOptions.h"
#include "engine/FileIo.h"
#include "engine/Format.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// This is 2^32 - 1, which a long holds only where it is 64 bits wide.
constexpr long kMaxSeedInRange = 4'294'967'295;
constexpr long kRunLimit = static_cast<long>(kMaxRuns);

/// "N" or "FIRST-LAST" within [lo, hi].
std::optional<std::pair<long, long>> ParseRange(const std::string& text, long lo, long hi)
{
    // Accepts a piece only when from_chars uses up all of it, so "12x", " 3" and an empty piece
    // give nothing rather than a partial number. A number too large for a long fails through ec.
    auto number = [](std::string_view s) -> std::optional<long> {
        long v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc{} || end != s.data() + s.size())
            return std::nullopt;
        return v;
    };
    // Splits at the first dash. Without one, substr(0, npos) is the whole text and last copies
    // first, so "7" becomes 7-7. "1-" leaves an empty second half and is refused, and so is "-5",
    // whose first half is empty.
    size_t dash = text.find('-');
    auto first = number(std::string_view(text).substr(0, dash));
    auto last = dash == std::string::npos ? first : number(std::string_view(text).substr(dash + 1));
    // Checking the low end against lo, the high end against hi and their order keeps both ends
    // within the bounds: with 1-30, "5-3" and "0-4" are both refused.
    if (!first || !last || *first < lo || *last > hi || *first > *last)
        return std::nullopt;
    return std::pair{*first, *last};
}

/// The scene table is the game's; ask it rather than keep a copy of the names.
bool IsGameScene(std::string_view name)
{
    // Builds a throwaway engine just to hold the registered scenes, so a scene added to the game
    // is accepted here without any change to the option.
    Engine probe;
    RegisterGameScenes(probe);
    return probe.HasScene(name);
}

void DumpStore(const SaveStore& store)
{
    std::string out = "{";
    for (auto& [key, value] : store.Entries()) {
        // The opening brace is already one character, so anything longer means an entry has been
        // written and a comma is due.
        if (out.size() > 1)
            out += ',';
        out += JsonString(key) + ":" + std::to_string(value);
    }
    std::printf("%s}\n", out.c_str());
}

/// One "commit" line, then "KEY VALUE" lines, written in one go; false with `error` set when not all of it landed.
bool AppendCommit(const std::string& file, const SaveStore& store, std::string& error)
{
    // The block is put together in memory first, so that the file sees a single write: "commit",
    // the entries, then "end". A reader can take a block without its "end" as unfinished.
    std::string text = "commit\n";
    for (auto& [key, value] : store.Entries())
        text += key + " " + std::to_string(value) + "\n";
    text += "end\n"; // a kill mid-write leaves a block without it
    return WriteFileBytes(file, text, true, error);
}

} // namespace

// Checks everything that can be refused up front (options, assets, ranges, the recording, the
// save), then lists the runs and plays them in order, and at the end writes the recording, flushes
// the store and checks the output. Exit code 2 means refused before any stage was played, 1 means
// the runs were played but a replay differed or something could not be written, and 0 covers
// success and help.
int main(int argc, char** argv)
{
    // A write past the file-size limit then fails with its reason instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{"brickfield-sim: plays the game headless at a fixed 1/60 s step and prints one JSON line per stage"};
    SharedOptions shared;
    // These defaults stand in `shared` before the options are bound to it, and they match the ones
    // the help texts below name.
    shared.seed = 1;
    shared.stage = 1;
    shared.scene = SceneNames::Play;
    SharedOptionSet sharedSet(app, shared,
                              {.seed = "default 1",
                               .stage = "Stage to play (default 1)",
                               .scene = "Scene to start in (default Play)",
                               .frames = "Stop each stage after this many frames",
                               .save = "Save file, carried from stage to stage (default: an in-memory store per stage)",
                               .screen = "the 1080x1920 screen",
                               .isScene = IsGameScene});
    std::string stages, seeds;
    std::string recordPath, replayPath;
    // Holds only while no frame count is set; otherwise it is worked out again from the frames
    // further down.
    double maxSeconds = 600;
    bool dumpStore = false;
    std::string commitLog;
    app.add_option("--stages", stages,
                   "Stages to play one after the other, as N or FIRST-LAST within 1-" + std::to_string(kStageCount))
        ->check(opt::NonEmpty());
    app.add_option("--seeds", seeds,
                   "Seeds to play every stage with, as S or FIRST-LAST within 0-" + std::to_string(kMaxSeedInRange) +
                       " (at most " + std::to_string(kRunLimit) + " runs in all)")
        ->check(opt::NonEmpty());
    AutoplayOptions bot;
    app.add_option("--bot-error", bot.aimError, "The bot's misjudgement of the landing point, world units")
        ->check(opt::Number(0, 20));
    app.add_option("--bot-slip", bot.slipChance, "The bot's chance per approach of a five times larger one")
        ->check(opt::Number(0, 1));
    app.add_option("--bot-reaction", bot.reactionSeconds, "Seconds between the bot's looks at the field")
        ->check(opt::Number(0.001, 10));
    app.add_option("--bot-drag", bot.dragSpeed, "How fast the bot drags the slider, units per second")
        ->check(opt::Number(0.01, 10000));
    bool table = false;
    app.add_flag("--table", table, "Print a Markdown balance table of the runs instead of one line per stage");
    app.add_option("--record", recordPath, "Write every frame's input (and the final state hash) to FILE")
        ->check(opt::NonEmpty());
    app.add_option("--replay", replayPath, "Play the inputs of a recording instead; its stages and seeds are used")
        ->check(opt::NonEmpty());
    app.add_option("--max-seconds", maxSeconds, "Simulated seconds before a stage counts as a timeout")
        ->check(opt::Number(0.1, static_cast<double>(opt::kMaxFrames) / 60));
    app.add_flag("--dump-store", dumpStore, "Print every key and value of the store at exit, as JSON");
    app.add_option("--commit-log", commitLog,
                   "With --save: after each stage, wait until the save is on disk and append its keys to FILE "
                   "(what a kill must never take back)")
        ->check(opt::NonEmpty());
    bool dumpUi = false;
    app.add_flag("--dump-ui", dumpUi, "Print every object on view at exit: name, text, pressable, rectangles, control (JSON)");
    bool adSkip = false;
    app.add_flag("--ad-skip", adSkip, "Rewarded videos end early, as if the player closed them");
    try {
        app.parse(argc, argv);
        sharedSet.Finish(1080, 1920, "the 1080x1920 screen");
        // An output never lands on the save, beside it, on the recording played or on another output.
        const std::pair<std::string, std::string> files[] = {
            {"--replay", replayPath}, {"--record", recordPath}, {"--commit-log", commitLog}};
        // Only --record and --commit-log are written to, so only they are checked; the replay file
        // takes part as a place they must keep clear of. For --record the others are the replay
        // and the commit log.
        for (const auto& [option, path] : files) {
            if (path.empty() || option == std::string("--replay"))
                continue;
            std::vector<std::pair<std::string, std::string>> others;
            for (const auto& other : files)
                if (other.first != option)
                    others.push_back(other);
            // ValidationError derives from ParseError, so a bad place is reported and ends with
            // code 2 through the same handler as a mistyped option.
            if (std::string problem = opt::CheckOutputPlace(path, shared.savePath, others); !problem.empty())
                throw CLI::ValidationError(option, problem);
        }
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler has to stand before the general one,
        // or asking for help would be reported as an error with code 2.
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brickfield-sim: %s\n", opt::ShownError(e.what()).c_str());
        return 2;
    }
    const bool verbose = shared.verbose;
    const std::string& scene = shared.scene;
    const std::string& savePath = shared.savePath;
    // A copy, unlike the references around it, because a driven run may put its own default in
    // here.
    long frames = shared.frames;
    const DeviceOverrides& device = shared.device;
    const auto& sets = shared.sets;
    const auto& presses = shared.presses;
    Log::SetQuiet(!verbose);

    // Checked before any run, save or recording is opened, so missing assets end the program with
    // nothing touched.
    if (std::string problem = CheckGameAssets(); !problem.empty()) {
        std::fprintf(stderr, "brickfield-sim: %s\n", problem.c_str());
        return 2;
    }
    OfflineAdvertising::Config adConfig{.answerSeconds = 0, .videoSeconds = 0, .skip = adSkip};
    if (!shared.adFailure.empty())
        OfflineAdvertising::ParseFailure(shared.adFailure, adConfig.failure);
    // Driving menus: every frame is played, through scene loads, for --frames (one second unless given).
    const bool driven = !presses.empty() || dumpUi || scene != SceneNames::Play;
    // 60 frames at the fixed 1/60 s step make the one second.
    if (driven && frames == 0)
        frames = 60;
    // Both ranges start as the single stage and seed from the shared options; --stages and --seeds
    // replace them when given.
    std::pair<long, long> range{shared.stage, shared.stage};
    std::pair<long, long> seedRange{static_cast<long>(shared.seed), static_cast<long>(shared.seed)};
    // A range option's value; a value out of its bounds is named with the form and the bounds it must keep to.
    auto readRange = [](const std::string& text, const char* option, const char* form, long lo, long hi,
                        std::pair<long, long>& into) {
        // `into` is written only on success, so a refused value leaves the default in place and
        // the caller returns 2.
        auto parsed = ParseRange(text, lo, hi);
        if (!parsed) {
            std::fprintf(stderr, "brickfield-sim: %s %s: expected %s within %ld-%ld\n", option, Echoed(text).c_str(),
                         form, lo, hi);
            return false;
        }
        into = *parsed;
        return true;
    };
    if (!stages.empty() && !readRange(stages, "--stages", "N or FIRST-LAST", 1, kStageCount, range))
        return 2;
    if (!seeds.empty() && !readRange(seeds, "--seeds", "S or FIRST-LAST", 0, kMaxSeedInRange, seedRange))
        return 2;
    // Both ends count, hence the + 1: seeds 1-10 with stages 1-3 make 10 * 3 = 30 runs. The check
    // stands before the list of runs is built, which keeps that list bounded.
    if ((seedRange.second - seedRange.first + 1) * (range.second - range.first + 1) > kRunLimit) {
        std::fprintf(stderr, "brickfield-sim: %ld seeds times %ld stages is more than %ld runs\n",
                     seedRange.second - seedRange.first + 1, range.second - range.first + 1, kRunLimit);
        return 2;
    }
    // A frame count wins over --max-seconds: 600 frames become 10 simulated seconds, and a driven
    // run without --frames gets 60 / 60 = 1.
    if (frames > 0)
        maxSeconds = static_cast<double>(frames) / 60.0;
    // The runs below point into this vector, so it must stay unchanged until the last one has been
    // played.
    std::vector<RunRecording> replay;
    if (!replayPath.empty()) {
        try {
            replay = ReadRecordingFile(replayPath);
        } catch (const RecordingError& e) {
            // The line number is shown only when it is above zero, for an error tied to a place in
            // the file.
            if (e.line > 0)
                std::fprintf(stderr, "brickfield-sim: %s:%d: %s\n", Echoed(replayPath).c_str(), e.line,
                             e.message.c_str());
            else
                std::fprintf(stderr, "brickfield-sim: %s: %s\n", Echoed(replayPath).c_str(), e.message.c_str());
            return 2;
        }
        // A recording comes from a file, so its scene names and store values go through checks
        // before any of its runs starts. One probe engine serves them all.
        Engine probe;
        RegisterGameScenes(probe);
        for (const RunRecording& r : replay) {
            if (!probe.HasScene(r.scene)) {
                std::fprintf(stderr, "brickfield-sim: %s: a run of stage %d starts in '%s', which is no scene\n",
                             Echoed(replayPath).c_str(), r.stage, Echoed(r.scene).c_str());
                return 2;
            }
            // The pair is put back into KEY=VALUE form to go through the text parser's own rules.
            // Only the verdict is used here; the parsed result is dropped.
            for (const auto& [key, value] : r.sets) {
                std::string error;
                if (!opt::ParseStoreSet(key + "=" + std::to_string(value), error)) {
                    std::fprintf(stderr, "brickfield-sim: %s: %s\n", Echoed(replayPath).c_str(), error.c_str());
                    return 2;
                }
            }
        }
    }

    // Set only with a save file, and then it is the one store all runs share. Null means each run
    // gets its own, and the code below tells the two cases apart by this pointer.
    std::unique_ptr<SaveStore> carried;
    if (!savePath.empty()) {
        carried = SaveStore::Open(savePath);
        // A save in use ends the program before a stage is played; any other notice is only logged
        // and the run goes on.
        if (carried->status().kind == StoreStatus::Kind::InUse) {
            std::fprintf(stderr, "brickfield-sim: %s: the save is open in another game; close it first\n",
                         savePath.c_str());
            return 2;
        }
        if (!carried->status().notice.empty())
            Log::Warning(carried->status().notice);
    }

    std::vector<StageRunOptions> runs;
    if (!replay.empty()) {
        for (const RunRecording& r : replay) {
            // Stage, seed and scene are left alone here because the recording brings them; only
            // the device comes from the command line.
            StageRunOptions o;
            o.replay = &r;
            o.device = device;
            runs.push_back(o);
        }
    } else {
        // Seeds are the outer loop: seeds 1-2 with stages 1-2 play as seed 1 stage 1, seed 1 stage
        // 2, seed 2 stage 1, seed 2 stage 2. With a carried save this order decides what each
        // stage starts from.
        for (long s = seedRange.first; s <= seedRange.second; ++s)
            for (long n = range.first; n <= range.second; ++n) {
                StageRunOptions o;
                o.stage = static_cast<int>(n);
                o.seed = static_cast<uint64_t>(s);
                o.scene = scene;
                o.maxSeconds = maxSeconds;
                // A save file carries the store from run to run: the values are
                // written once, before the first run, or each run would undo
                // what the last one spent or earned.
                o.sets = carried && !runs.empty() ? decltype(sets){} : sets;
                o.autoplay = shared.autoplay;
                o.bot = bot;
                o.presses = presses;
                o.allFrames = driven;
                o.device = device;
                runs.push_back(o);
            }
    }

    // Sized once, up front, because each run keeps a pointer to its element; growing the vector
    // later would leave those pointers dangling.
    std::vector<RunRecording> recorded(recordPath.empty() ? 0 : runs.size());
    // Keeps the latest in-memory store alive past its pass of the loop, so the store can still be
    // dumped at the end.
    std::unique_ptr<SaveStore> last;
    std::vector<StageSummary> summaries;
    int exitCode = 0;
    bool commitLogFailed = false;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!recordPath.empty())
            runs[i].record = &recorded[i];
        // The video provider answers at once (on the next frame), watched to the end unless told otherwise.
        OfflineAdvertising ads(adConfig);
        runs[i].ads = &ads;
        // The engine reaches this function only through callbacks, so the provider is given it at
        // the start of the run and is pumped before each frame.
        runs[i].onStart = [&ads](Engine& engine) { ads.SetEngine(&engine); };
        runs[i].beforeFrame = [&ads](Engine&, double now) { ads.Pump(now); };
        std::string ui;
        // The dump needs a live engine, so it is taken in the end callback and kept as text, to be
        // printed after the stage's own line.
        if (dumpUi)
            runs[i].onEnd = [&ui](Engine& engine) { ui = DumpUi(engine); };
        // Without a save file every stage starts from its own fresh store.
        std::unique_ptr<SaveStore> fresh = carried ? nullptr : SaveStore::InMemory();
        SaveStore& store = carried ? *carried : *fresh;
        StageSummary s = RunStage(runs[i], store);
        // The order of the conditions matters: the flush is tried only when a log is wanted and
        // still whole, and a commit is written only after the flush succeeded, as the log vouches
        // for what is on disk.
        if (carried && !commitLog.empty() && !commitLogFailed && carried->Flush()) {
            std::string error;
            if (!AppendCommit(commitLog, *carried, error)) {
                // A log that lost a commit proves nothing: no more lines go to it.
                std::fprintf(stderr, "brickfield-sim: --commit-log %s: %s\n", Echoed(commitLog).c_str(), error.c_str());
                commitLogFailed = true;
                exitCode = 1;
            }
        }
        // The run's options outlive `ads`, which goes at the end of this pass, so the pointer is
        // taken out. The callbacks above still refer to `ads` and must not be called after this.
        runs[i].ads = nullptr;
        if (table) {
            summaries.push_back(s);
        } else {
            std::printf("%s\n", s.ToJson().c_str());
            // Flushed line by line, so whoever reads a pipe sees each stage as it ends and a
            // killed run keeps the lines already printed.
            std::fflush(stdout);
        }
        if (dumpUi) {
            std::printf("%s\n", ui.c_str());
            std::fflush(stdout);
        }
        // A mismatch does not stop the loop: the remaining recordings are still played, and the
        // exit code remembers it.
        if (s.hashChecked && !s.hashMatched) {
            std::fprintf(stderr, "brickfield-sim: stage %d: the replay's final state differs from the recording's\n",
                         s.stage);
            exitCode = 1;
        }
        // Moving the store here frees the one from the run before, so at most one finished
        // in-memory store is kept.
        if (fresh)
            last = std::move(fresh);
    }

    if (table)
        std::printf("%s", BalanceTable(Summarise(summaries)).c_str());
    // All runs go into one file, written only after the last has been played.
    if (!recordPath.empty()) {
        std::string error;
        if (!WriteRecordingFile(recordPath, recorded, error)) {
            std::fprintf(stderr, "brickfield-sim: --record %s\n", error.c_str());
            exitCode = 1;
        }
    }
    SaveStore* final = carried ? carried.get() : last.get();
    if (final) {
        // The flush comes first in the condition, so it is tried for either kind of store, but a
        // failure counts only when there is a save file to lose.
        if (!final->Flush() && carried) {
            std::fprintf(stderr, "brickfield-sim: %s: the last changes could not be saved\n", Echoed(savePath).c_str());
            exitCode = exitCode ? exitCode : 1;
        }
        if (dumpStore)
            DumpStore(*final);
    }
    // The summaries are the run's main output: one lost to a full disk is a failed run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "brickfield-sim: the output could not be written in full: %s\n", std::strerror(errno));
        // Keeps a code set earlier and turns only a zero into 1.
        exitCode = exitCode ? exitCode : 1;
    }
    return exitCode;
}
