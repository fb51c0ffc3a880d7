// The runner as a user calls it: options, exit codes, output lines.
#include "sim/SimProcess.h"
#include "sim/lib/Recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

int Lines(const std::string& s, const std::string& starting)
{
    int n = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t eol = s.find('\n', pos);
        if (s.compare(pos, starting.size(), starting) == 0)
            ++n;
        pos = eol == std::string::npos ? s.size() : eol + 1;
    }
    return n;
}

struct TempDir
{
    fs::path path;
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "brickfield-sim-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(SimCommand, StagesPrintOneSummaryEachAndTheStoreAtExit)
{
    SimResult r = RunSim("--stages 9-11 --seed 4 --autoplay --max-seconds 8 --set Coin=70 --set HP_Qua=1 --dump-store");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Lines(r.out, "{\"stage\":"), 3) << r.out;
    EXPECT_NE(r.out.find("{\"stage\":11,\"seed\":4,\"outcome\":\"timeout\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"Coin\":70"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"StageLevel\":11"), std::string::npos) << r.out;
}

TEST(SimCommand, SeedsTimesStagesMakeOneTableRowPerStage)
{
    SimResult r = RunSim("--stages 4-5 --seeds 1-3 --autoplay --max-seconds 6 --table");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Lines(r.out, "| 4 | 0% | 0 | 3 |"), 1) << r.out;
    EXPECT_EQ(Lines(r.out, "| 5 | 0% | 0 | 3 |"), 1) << r.out;
    EXPECT_EQ(Lines(r.out, "{"), 0) << r.out;
}

TEST(SimCommand, ARecordedRunReplaysToTheSameHash)
{
    TempDir dir;
    fs::path rec = dir.path / "run.rec";
    SimResult first = RunSim("--stages 2-3 --seed 9 --autoplay --max-seconds 12 --record " + rec.string());
    ASSERT_EQ(first.code, 0) << first.out;
    SimResult again = RunSim("--replay " + rec.string());
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(Lines(again.out, "{\"stage\":"), 2);
    EXPECT_NE(again.out.find("\"hash_matches_recording\":true"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("\"hash_matches_recording\":false"), std::string::npos) << again.out;

    // A recording whose last hash was changed no longer matches: exit 1.
    std::ifstream in(rec);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t end = text.rfind("end ");
    ASSERT_NE(end, std::string::npos);
    text.replace(text.size() - 17, 16, "0123456789abcdef");
    std::ofstream(rec, std::ios::trunc) << text;
    SimResult changed = RunSim("--replay " + rec.string());
    EXPECT_EQ(changed.code, 1) << changed.out;
    EXPECT_NE(changed.out.find("\"hash_matches_recording\":false"), std::string::npos) << changed.out;
}

struct BadArgs
{
    std::string args;
    std::string says;
};

TEST(SimCommand, BadInputExitsWithCodeTwoAndSaysWhy)
{
    TempDir dir;
    fs::path bad = dir.path / "bad.rec";
    std::ofstream(bad) << "brickfield-input 1\nrun stage 1 seed 1\n10 x 0.5\n12 jump 3\nend 20\n";
    auto recording = [&](const char* name, const std::string& run, const char* end) {
        fs::path file = dir.path / name;
        std::ofstream(file) << "brickfield-input 1\n" << run << "\n10 x 0.5\n" << end << "\n";
        return file;
    };
    const fs::path stage99 = recording("99.rec", "run stage 99 seed 1", "end 20");
    const fs::path stage0 = recording("0.rec", "run stage 0 seed 1", "end 20");
    const fs::path stageMinus5 = recording("m5.rec", "run stage -5 seed 1", "end 20");
    const fs::path nowhere = recording("nowhere.rec", "run stage 1 seed 1 scene Nowhere", "end 20");
    const fs::path endless = recording("endless.rec", "run stage 1 seed 1", "end 999999999999");
    const fs::path empty = dir.path / "empty.rec";
    std::ofstream{empty};
    // A save with its companions, for the outputs that must not land on them.
    const std::string save = (dir.path / "s.db").string();
    std::ofstream{save};
    const fs::path pipe = dir.path / "pipe";
    mkfifo(pipe.c_str(), 0600);
    const fs::path huge = dir.path / "huge.rec";
    std::ofstream{huge};
    fs::resize_file(huge, kMaxRecordingBytes + 1);
    const fs::path longLine = dir.path / "long.rec";
    std::ofstream(longLine) << "brickfield-input 1\n" << std::string(kMaxRecordingLineBytes + 1, '9');
    const fs::path bom = recording("bom.rec", "run stage 1 seed 1", "end 20");
    {
        std::ifstream in(bom);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(bom) << "\xEF\xBB\xBF" << text << "frame 3\n";
    }
    const std::string tooLong(100000, 'z');
    const BadArgs cases[] = {
        {"--replay " + bad.string(), bad.string() + ":4: unknown word 'jump'"},
        {"--replay " + (dir.path / "missing.rec").string(), "missing.rec: missing file"},
        {"--replay " + dir.path.string(), dir.path.string() + ": is a folder, not a recording"},
        {"--replay " + empty.string(), "empty.rec: empty recording"},
        {"--replay " + pipe.string(), "pipe: is a pipe, not a recording"},
        {"--replay /dev/zero", "/dev/zero: is a device, not a recording"},
        {"--replay " + huge.string(), "huge.rec: too large: 67108865 bytes (a recording has at most 67108864)"},
        {"--replay " + longLine.string(), "long.rec:2: line longer than 65536 bytes"},
        // The byte-order mark is skipped: what is refused is the line after the run's end.
        {"--replay " + bom.string(), "bom.rec:5: expected 'run' before 'frame'"},
        {"--save " + save + " --record " + save, "--record: '" + save + "' is the save; write it elsewhere"},
        {"--save " + save + " --record " + save + "-wal", "--record: '" + save + "-wal' is the save's -wal file"},
        {"--save " + save + " --commit-log " + save + "-shm", "is the save's -shm file"},
        {"--save " + save + " --commit-log " + save + ".bak", "is the save's .bak file"},
        {"--save " + save + " --commit-log " + save + ".lock", "is the save's .lock file"},
        {"--save " + save + " --record " + save + ".restored", "is the save's .restored file"},
        {"--record " + bad.string() + " --replay " + bad.string(), "is also the --replay file"},
        {"--record " + (dir.path / "a").string() + " --commit-log " + (dir.path / "a").string(),
         "is also the --commit-log file"},
        {"--save " + save + " --commit-log " + dir.path.string(),
         "--commit-log: '" + dir.path.string() + "' is a folder"},
        {"--save " + save + " --commit-log " + (dir.path / "no/log").string(),
         "the folder of '" + (dir.path / "no/log").string() + "' does not exist"},
        {"--record " + pipe.string(), "--record: '" + pipe.string() + "' is not a regular file"},
        {"--save " + (dir.path / "missing/s.db").string(), "--save: the folder of"},
        {"--save " + dir.path.string(), "--save: '" + dir.path.string() + "' is a folder, not a file"},
        // An echoed value is cut, and its invalid bytes shown as escapes.
        {"--language " + tooLong, "--language: '" + std::string(77, 'z') + "...' is not a locale code"},
        {"--stage " + tooLong, "got '" + std::string(77, 'z') + "...'"},
        {"--scene \"$(printf '\\377\\376')\"", "no scene named '\\xFF\\xFE'"},
        {"--no-such " + tooLong,
         "The following arguments were not expected: " + std::string(77, 'z') + "... --no-such"},
        {"--set Coin", "--set: expected KEY=VALUE"},
        {"--set Coin=12x", "Coin takes a whole number from 0 to 2147483647"},
        {"--set Coin=-1", "Coin takes a whole number from 0 to 2147483647"},
        {"--set CLEAR=51", "CLEAR takes a whole number from 0 to 50"},
        {"--set Cion=5", "'Cion' is not a key the game stores"},
        {"--max-seconds nan", "--max-seconds: expected a number from 0.1 to 86400"},
        {"--max-seconds 99999999999", "--max-seconds: expected a number"},
        {"--max-seconds 1e23", "--max-seconds: expected a number"},
        {"--frames 99999999999", "--frames: expected a whole number from 1 to 5184000"},
        {"--seeds 1-99999999999", "--seeds 1-99999999999"},
        {"--seeds 0-4000000 --stages 1-50", "more than 1000000 runs"},
        {"--bot-error nan", "--bot-error: expected a number"},
        {"--bot-slip nan", "--bot-slip: expected a number"},
        {"--seed -1", "--seed: expected a whole number from 0"},
        {"--seed 18446744073709551616", "--seed: expected a whole number from 0"},
        {"--stages ''", "--stages: must not be empty"},
        {"--seeds ''", "--seeds: must not be empty"},
        {"--replay ''", "--replay: must not be empty"},
        {"--record ''", "--record: must not be empty"},
        {"--replay " + stage99.string(), "bad stage number '99' (1 to 50)"},
        {"--replay " + stage0.string(), "bad stage number '0'"},
        {"--replay " + stageMinus5.string(), "bad stage number '-5'"},
        {"--replay " + nowhere.string(), "starts in 'Nowhere', which is no scene"},
        {"--replay " + endless.string(), "a run of 999999999999 frames is longer than the 5184000"},
        {"--stages 3-2", "--stages 3-2"},
        {"--stages 0-51", "within 1-50"},
        {"--seeds 5-1", "--seeds 5-1"},
        {"--scene Nowhere", "no scene named 'Nowhere'"},
    };
    for (const auto& c : cases) {
        SimResult r = RunSim(c.args);
        const std::string args = c.args.substr(0, 300);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << args << "\n" << r.out;
        EXPECT_EQ(Lines(r.out, ""), 1) << "one line: " << args << "\n" << r.out;
        EXPECT_LT(r.out.size(), 400u) << args;
    }
    EXPECT_EQ(fs::file_size(save), 0u) << "no output landed on the save";
}

TEST(SimCommand, WithASaveFileTheSetValuesAreWrittenOnceNotEveryRun)
{
    // Stage 2 must start with the coins stage 1 ended with, not with the set value again.
    TempDir dir;
    SimResult r = RunSim("--stages 1-2 --seed 3 --autoplay --max-seconds 60 --set Coin=5 --save " +
                         (dir.path / "save.db").string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto number = [&](size_t from, const std::string& field) {
        return std::stoi(r.out.substr(r.out.find("\"" + field + "\":", from) + field.size() + 3));
    };
    const size_t second = r.out.find("{\"stage\":2");
    ASSERT_NE(second, std::string::npos) << r.out;
    const int endOfFirst = number(0, "coins");
    EXPECT_GT(endOfFirst, 5) << r.out;
    EXPECT_EQ(number(second, "coins") - number(second, "coins_earned"), endOfFirst) << r.out;
}

TEST(SimCommand, AnOutputThatCannotBeWrittenEndsTheRunWithOneAndSaysWhy)
{
    TempDir dir;
    const std::string save = (dir.path / "save.db").string();
    const std::string log = (dir.path / "commits.log").string();
    const std::string rec = (dir.path / "run.rec").string();
    // A log already at the file-size limit: the first commit's lines cannot follow it.
    std::ofstream(log) << std::string(256 * 1024, '#');
    fs::create_directories(dir.path / "stuck.db-wal");
    // A file-size limit (its signal ignored) stands for a disk that fills.
    auto limit = [](const char* kib) { return "trap '' XFSZ; ulimit -f " + std::string(kib) + "; "; };
    const struct
    {
        std::string before; ///< shell words before the runner's command
        std::string args;
        std::string says;
    } cases[] = {
        {"", "--stage 1 --frames 30 --save " + (dir.path / "stuck.db").string(), "the last changes could not be saved"},
        {limit("8"), "--stage 1 --autoplay --frames 3000 --record " + rec, "--record " + rec + ": only "},
        {limit("128"), "--stages 1-2 --frames 30 --save " + save + " --commit-log " + log,
         "--commit-log " + log + ": only 0 of "},
        // The summaries themselves, to a full disk (stderr still reaches the test).
        {"(", "--stage 1 --frames 3 >/dev/full)", "the output could not be written in full: No space left"},
    };
    for (const auto& c : cases) {
        SimResult r = RunSim(c.args, c.before);
        EXPECT_EQ(r.code, 1) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.before.starts_with("trap") ? "File too large" : ""), std::string::npos) << r.out;
    }
    SimResult ok = RunSim("--stage 1 --frames 30 --save " + save);
    EXPECT_EQ(ok.code, 0) << ok.out;
}

} // namespace
