#include "sim/lib/Recording.h"
#include "sim/lib/StageRun.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>

namespace {

// The game's chase option: the bot that only follows the ball.
TEST(Chase, ClearsStageOneWithTheSliderAlone)
{
    StageRunOptions o;
    o.stage = 1;
    o.seed = 7;
    o.autoplay = true;
    o.bot.chaseOnly = true;
    // Items in stock, which the full bot would open the panel for.
    o.sets = {{Keys::Long_Qua, 3}, {Keys::HP_Qua, 2}};
    RunRecording recording;
    o.record = &recording;
    auto store = SaveStore::InMemory();
    const StageSummary s = RunStage(o, *store);
    ASSERT_EQ(s.outcome, "clear") << s.ToJson();
    long steered = 0;
    for (const auto& [frame, input] : recording.frames) {
        EXPECT_TRUE(input.presses.empty()) << "frame " << frame << " pressed " << input.presses.front();
        steered += input.slider.has_value();
    }
    // A new place every frame a ball falls: the sweep moves it even while the ball's x holds.
    EXPECT_GT(steered, s.frames / 2);
}

} // namespace
