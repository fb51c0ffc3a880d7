#pragma once
#include "engine/Handle.h"
#include "engine/Math.h"

#include <vector>

class Engine;
class GameObject;

/// One interface element as laid out this frame, in reference-canvas units
/// (1080 x 1920, from the bottom-left).
struct UiNode
{
    GameObject* object;
    Rect rect;     ///< laid out, cut to a scrolling view
    Rect touch;    ///< where a finger finds it: `rect`, for a control grown by an invisible margin
    Rect drawRect; ///< with its own and its parents' animations applied
    float alpha;   ///< animation fade times the dimming of a disabled button around it
    int depth;
    bool inDisabledButton;
    float flash;          ///< 0..1..0 over the moments after an animation trigger (effect pictures light up)
    bool clipped = false; ///< inside a scrolling view: drawn only within `clip`, and `rect` is cut to it
    Rect clip{};
};

/// Lays out every active object with a RectTransform from its anchors and
/// offsets inside its parent's rectangle; top-level elements sit in `root`.
/// Nodes come in drawing order: parents before children, siblings in order.
class UiLayout
{
public:
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;
    /// A control's touch area grows to this in each direction where it has room
    /// (48 CSS px on a 360-px-wide phone), never into a neighbour's or a cut-out.
    static constexpr float kFingertip = 144;

    /// `safe`: where touch margins may reach (the device's safe area in the
    /// units of `root`); by default all of `root`.
    void Build(const Engine& engine, const Rect& root, double now, const Rect* safe = nullptr);
    /// The whole canvas as it stands at the engine's unscaled time, margins kept inside the device's safe area.
    void Build(const Engine& engine);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    const UiNode* Find(ObjectHandle handle) const;
    /// True when an opaque panel hides the whole canvas.
    bool CoversCanvas() const { return Backdrop() >= 0; }
    /// The last opaque plain panel that hides the whole canvas (nothing drawn
    /// before it shows), or -1.
    int Backdrop() const;

    /// A button, slider or toggle.
    static bool Interactive(const GameObject& o);
    /// Controls and panels take a touch; labels let it through, so a caption never hides its button.
    static bool CatchesPointer(const GameObject& o);
    /// The topmost element whose touch area holds (x, y) and that takes a touch, or null.
    const UiNode* TouchedAt(float x, float y) const;

    /// The one rule for every press, a finger's or a script's: `o` is a
    /// control laid out on view, it and every button around it take presses,
    /// and a finger on its middle (or at x, y) meets it rather than whatever
    /// is drawn over it (a pause, an open panel, the tail of a scrolled list).
    bool CanPress(const GameObject& o) const;
    bool CanPress(const GameObject& o, float x, float y) const;
    /// A finger at (x, y) meets the shown button `o` that takes no press now
    /// (a locked stage): it may say so, and nothing is pressed.
    bool Refuses(const GameObject& o, float x, float y) const;

    /// The track of a slider laid out in `r`: handle centres run from `left` to `right`.
    static void SliderTrack(const Rect& r, float& left, float& right, float& handleRadius);

    /// Scale, fade and flash of an element whose Animator fired a trigger lately.
    static void Animation(const GameObject& o, double now, float& scale, float& alpha, float& flash);

private:
    /// True when a finger at (x, y) meets `o` (or a caption on it), not something drawn over it.
    bool ReachesAt(const GameObject& o, float x, float y) const;
    /// Grows each control's touch area towards kFingertip inside `safe`, up to
    /// half the gap to another control and the edge of a panel drawn over it.
    void AddMargins(const Rect& safe);
    /// The animations of the ancestors as one map p -> p * scale + (tx, ty).
    struct Frame
    {
        float scale, tx, ty;
    };
    void Visit(GameObject& o, const Rect& parent, const Frame& frame, float alpha, int depth, bool disabled, double now,
               const Rect* clip = nullptr);

    std::vector<UiNode> nodes_;
};
