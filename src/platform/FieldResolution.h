#pragma once
#include <vector>

/// Chooses the playfield's internal resolution, as a fraction of the
/// canvas's, from what frames cost, to hold the frame budget. Steps down
/// when frames run long, but keeps a step only when it made frames cheaper:
/// where filling pixels is not what costs (or the copy to the screen costs
/// more than it saves, as in software GL) the field stays sharp. Steps back
/// up when there is plenty of room; never below a floor that keeps the
/// numbers on blocks readable.
class FieldResolution
{
public:
    /// Whether GL_RENDERER names a renderer that fills pixels on the CPU.
    /// There a scaled copy to the screen costs more than a smaller field
    /// saves, so a trial step would only make a burst of slow frames.
    static bool SoftwareRenderer(const char* name);

    static constexpr float kLevels[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f};
    static constexpr int kWindow = 20;        ///< frames judged together
    static constexpr int kTrialFrames = 10;   ///< frames a step down is judged on
    static constexpr int kRetryFrames = 3600; ///< after a step that did not pay, frames before another try
    static constexpr int kTrials = 2;         ///< steps that did not pay before the field stays at its size

    explicit FieldResolution(double budgetSeconds = 1.0 / 60) : budget_(budgetSeconds) { SetCanvasHeight(1920); }

    /// After each frame that drew the field: the seconds it took to show.
    void Add(double seconds);
    /// Holds the scale at the nearest level (0: choose by itself again).
    void Fix(float scale);
    /// The canvas's height in pixels: the field is never drawn less than
    /// kMinHeight pixels high (on a small window it is not scaled at all).
    void SetCanvasHeight(int pixels);
    float scale() const { return kLevels[level_]; }

    static constexpr int kMinHeight = 1152; ///< 0.6 of 1920: block numbers and the ball still crisp

private:
    double budget_;
    int level_ = 0;
    int floor_ = 0; ///< the lowest level allowed (the highest index)
    bool fixed_ = false;
    bool trial_ = false; ///< the step down just taken is being judged
    double before_ = 0;  ///< what frames cost on the level above it
    long frames_ = 0;
    long retryAt_ = 0;
    int failedTrials_ = 0;
    std::vector<double> window_;
};
