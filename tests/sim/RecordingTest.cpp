#include "sim/lib/Recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(Recording, TextKeepsEveryInputExactly)
{
    RunRecording run;
    run.stage = 12;
    run.seed = 18446744073709551615ull;
    run.scene = "Play";
    run.sets = {{"Coin", -5}, {"Long_Qua", 3}};
    run.frames[1].slider = 0.1f;
    run.frames[7].slider = -4.0f;
    run.frames[7].presses = {"Item_Button", "Long_Btn"};
    run.frames[9].presses = {"Wall Bottom", "100%#odd"};
    run.frames[10].slider = std::nextafter(1.0f, 2.0f);
    run.endFrame = 40;
    run.endHash = 0x00ab'cdef'0123'4567ull;
    RunRecording second = run;
    second.stage = 13;
    second.endHash.reset();

    auto back = ParseRecording(WriteRecording({run, second}));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].stage, 12);
    EXPECT_EQ(back[0].seed, run.seed);
    EXPECT_EQ(back[0].sets, run.sets);
    EXPECT_EQ(back[0].frames, run.frames);
    EXPECT_EQ(back[0].endFrame, 40);
    EXPECT_EQ(back[0].endHash, run.endHash);
    float bits = *back[0].frames.at(10).slider;
    EXPECT_EQ(std::memcmp(&bits, &*run.frames[10].slider, sizeof bits), 0);
    EXPECT_EQ(back[1].stage, 13);
    EXPECT_FALSE(back[1].endHash.has_value());
    EXPECT_EQ(back[0].At(8), nullptr);
    ASSERT_NE(back[0].At(9), nullptr);
    EXPECT_EQ(back[0].At(9)->presses[0], "Wall Bottom");
}

TEST(Recording, AByteOrderMarkCommentsAndBlankLinesAreSkipped)
{
    auto runs = ParseRecording("\xEF\xBB\xBF# made by hand\n\nbrickfield-input 1\nrun stage 2 seed 5  # the second\n"
                               "3 x 1.5\r\n\nend 10\n");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].frames.at(3).slider, 1.5f);
    EXPECT_EQ(runs[0].endFrame, 10);
}

struct BadCase
{
    const char* text;
    int line;
    const char* says;
    size_t maxRuns = kMaxRuns;
};

TEST(Recording, ABadFileNamesTheLineAndWhatIsWrong)
{
    const BadCase cases[] = {
        {"", 0, "empty"},
        {"hello\n", 1, "not an input recording"},
        {"brickfield-input 9\n", 1, "version 9"},
        {"brickfield-input 1\n5 x 1\n", 2, "expected 'run'"},
        {"brickfield-input 1\nrun stage 1\nend 1\n", 2, "needs a stage and a seed"},
        {"brickfield-input 1\nrun stage one seed 1\n", 2, "bad stage"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 x 1\n", 3, "no 'end'"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 x 1\n5 x 2\nend 9\n", 4, "does not follow"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 x 1\n4 x 2\nend 9\n", 4, "does not follow"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 x abc\nend 9\n", 3, "bad slider value"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 x inf\nend 9\n", 3, "bad slider value"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 y 1\nend 9\n", 3, "unknown word 'y'"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 press\nend 9\n", 3, "missing value"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 press %4\nend 9\n", 3, "bad button name"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5\nend 9\n", 3, "no input"},
        {"brickfield-input 1\nrun stage 1 seed 1\nset Coin 99999999999\nend 9\n", 3, "32-bit"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 x 1\nset Coin 1\nend 9\n", 4, "after the first frame"},
        {"brickfield-input 1\nrun stage 1 seed 1\n5 x 1\nend 4\n", 4, "at least the last frame"},
        {"brickfield-input 1\nrun stage 1 seed 1\nend 9 xyz\n", 3, "bad hash"},
        {"brickfield-input 1\nrun stage 1 seed 1\nrun stage 2 seed 1\n", 3, "before the 'end'"},
        {"brickfield-input 1\n", 1, "no run"},
        {"brickfield-input 1\nrun stage 1 seed 1\nend 0\nrun stage 1 seed 2\nend 0\nrun stage 1 seed 3\nend 0\n", 6,
         "more than 2 runs (the most one command line plays)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseRecording(c.text, c.maxRuns);
            ADD_FAILURE() << "accepted";
        } catch (const RecordingError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
        }
    }
}

TEST(Recording, AMissingFileIsAnErrorWithoutALine)
{
    try {
        ReadRecordingFile("/nonexistent/dir/input.rec");
        ADD_FAILURE() << "read a file that is not there";
    } catch (const RecordingError& e) {
        EXPECT_EQ(e.line, 0);
        EXPECT_EQ(e.message, "missing file");
    }
}

} // namespace
