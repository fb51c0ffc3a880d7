// The runner as a user calls it: options, exit codes, output lines.
#include "sim/SimProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    const BadArgs cases[] = {
        {"--replay " + bad.string(), bad.string() + ":4: unknown word 'jump'"},
        {"--replay " + (dir.path / "missing.rec").string(), "cannot open"},
        {"--replay " + dir.path.string(), dir.path.string() + " is a folder, not a recording"},
        {"--replay " + empty.string(), "empty.rec: empty recording"},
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
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(Lines(r.out, ""), 1) << "one line: " << c.args << "\n" << r.out;
    }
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

TEST(SimCommand, AFinalCommitThatFailsEndsTheRunWithOne)
{
    TempDir dir;
    fs::create_directories(dir.path / "save.db" / "in-the-way");
    SimResult r = RunSim("--stage 1 --frames 30 --save " + (dir.path / "save.db").string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("the last changes could not be saved"), std::string::npos) << r.out;

    SimResult ok = RunSim("--stage 1 --frames 30 --save " + (dir.path / "good.db").string());
    EXPECT_EQ(ok.code, 0) << ok.out;
}

} // namespace
