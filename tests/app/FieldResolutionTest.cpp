// How the field's internal resolution follows what frames cost.
#include "platform/FieldResolution.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double kBudget = 1.0 / 60;

/// Runs `frames` frames whose cost is `cost(scale)` seconds; returns the scale at the end.
float RunFrames(FieldResolution& r, int frames, const std::function<double(float)>& cost)
{
    for (int i = 0; i < frames; ++i)
        r.Add(cost(r.scale()));
    return r.scale();
}

TEST(FieldResolution, StepsDownWhileFillingPixelsIsWhatCostsAndStopsAtTheBudgetOrTheFloor)
{
    // 24 ms at full size, of which 20 ms fill: 0.7 brings it under 0.85 of the budget.
    FieldResolution r(kBudget);
    const float held = RunFrames(r, 400, [](float s) { return 0.004 + 0.020 * s * s; });
    EXPECT_FLOAT_EQ(held, 0.7f);
    // Frames that stay slow whatever the size go no lower than the floor.
    FieldResolution hopeless(kBudget);
    EXPECT_FLOAT_EQ(RunFrames(hopeless, 400, [](float s) { return 0.030 + 0.030 * s * s; }), 0.6f);
}

TEST(FieldResolution, AStepThatDoesNotMakeFramesCheaperIsTakenBack)
{
    // Software GL: the scaled copy to the screen costs more than the smaller field saves.
    FieldResolution r(kBudget);
    const auto copyCosts = [](float s) { return s < 1 ? 0.024 : 0.018; };
    EXPECT_FLOAT_EQ(RunFrames(r, 200, copyCosts), 1.0f);
    // It tries again only after a long while, and after a second miss not at all: slow frames stay rare.
    int lowered = 0;
    for (int i = 0; i < 5 * FieldResolution::kRetryFrames; ++i) {
        r.Add(copyCosts(r.scale()));
        lowered += r.scale() < 1;
    }
    EXPECT_GT(lowered, 0);
    EXPECT_LE(lowered, FieldResolution::kTrialFrames);
}

TEST(FieldResolution, ComesBackToFullSizeWhenThereIsRoomAndIgnoresASpike)
{
    FieldResolution r(kBudget);
    RunFrames(r, 400, [](float s) { return 0.004 + 0.020 * s * s; });
    ASSERT_LT(r.scale(), 1.0f);
    EXPECT_FLOAT_EQ(RunFrames(r, 400, [](float) { return 0.004; }), 1.0f);
    // One slow frame in a window (a scene load) changes nothing.
    for (int i = 0; i < FieldResolution::kWindow; ++i)
        r.Add(i == 7 ? 0.100 : 0.004);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
}

TEST(FieldResolution, ASmallCanvasIsNeverScaled)
{
    FieldResolution r(kBudget);
    r.SetCanvasHeight(960);
    EXPECT_FLOAT_EQ(RunFrames(r, 400, [](float s) { return 0.030 * s * s; }), 1.0f);
    r.SetCanvasHeight(1440); // 0.8 of it is the lowest that keeps 1152 pixels
    EXPECT_FLOAT_EQ(RunFrames(r, 400, [](float s) { return 0.030 * s * s; }), 0.8f);
}

TEST(FieldResolution, AFixedScaleHoldsTheNearestLevel)
{
    FieldResolution r(kBudget);
    r.Fix(0.62f);
    EXPECT_FLOAT_EQ(RunFrames(r, 200, [](float) { return 0.001; }), 0.6f);
}

TEST(FieldResolution, SoftwareRenderersAreToldFromGpus)
{
    const struct
    {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Adreno (TM) 640", false},
        {"WebKit WebGL", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldResolution::SoftwareRenderer(c.name), c.software) << (c.name ? c.name : "(null)");
}

} // namespace
