// Layout of the interface from anchors and offsets, and the phone-like
// pointer rules on top of it. No window or GL needed.
#include "platform/PointerInput.h"
#include "engine/UiLayout.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

namespace {

// The canvas works out as 1080 by 1920 with its origin at the bottom left and y growing upwards.
// The expected numbers in the tests below are all worked out from that size by hand, so changing
// the canvas constants breaks them.
const Rect kCanvas{0, 0, UiLayout::kCanvasWidth, UiLayout::kCanvasHeight};

/// A rectangle at a fixed place of the canvas: its bottom-left corner and size.
RectTransform kit(float x, float y, float w, float h)
{
    RectTransform r;
    // With both anchors on the parent's bottom-left corner the offsets are plain coordinates. They
    // are canvas coordinates only while the parent starts at the canvas origin, as the full-size
    // "Canvas" object does.
    r.anchorMin = r.anchorMax = {0, 0};
    r.offsetMin = {x, y};
    r.offsetMax = {x + w, y + h};
    return r;
}

// Each test builds a small object tree, takes a layout of it with Lay(), then sends pointer events
// against that layout and reads `clicks`. The layout is built on request: a change to the tree
// does not reach it until the next Lay().
class Interface : public ::testing::Test
{
protected:
    // Order of creation matters among siblings: a later one is drawn over an earlier one and meets
    // the touch first.
    GameObject& Ui(const char* name, GameObject* parent, RectTransform rect)
    {
        auto& o = engine.CreateObject(name, parent);
        o.AddComponent<RectTransform>(rect);
        return o;
    }
    Button& AButton(const char* name, GameObject* parent, RectTransform rect)
    {
        auto& b = Ui(name, parent, rect).AddComponent<Button>();
        // The lambda keeps the pointer, not a copy of the text, so `name` must outlive the button.
        // String literals do; built names need storage that does not move.
        b.onClick = [this, name] { clicks.push_back(name); };
        return b;
    }
    void Lay() { layout.Build(engine, kCanvas, engine.clock().unscaledTime); }
    Rect RectOf(const char* name)
    {
        // FindAny's result is used unchecked, so the name must belong to an existing object. An
        // object that the layout left out gives the rectangle of -1s, which matches no real one.
        const UiNode* n = layout.Find(engine.FindAny(name)->handle());
        return n ? n->rect : Rect{-1, -1, -1, -1};
    }
    // Down and up come with no Move between them and no new layout, so both ends are judged
    // against the last one built.
    void Tap(float x, float y, float upX, float upY)
    {
        input.Down(x, y, layout);
        input.Up(upX, upY, layout, engine);
    }

    Engine engine;
    UiLayout layout;
    PointerInput input;
    std::vector<std::string> clicks;
};

TEST_F(Interface, RectanglesFollowAnchorsAndOffsetsInsideTheirParents)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    RectTransform top;
    top.anchorMin = {0, 0.5f};
    top.anchorMax = {1, 1};
    top.offsetMin = {20, 10};
    top.offsetMax = {-20, -30};
    auto& panel = Ui("Panel", &canvas, top);
    Ui("Centre", &panel, RectTransform::At({0.5f, 0.5f}, {200, 100}));
    Ui("Corner", &panel, RectTransform::At({1, 0}, {40, 40}));
    Lay();
    EXPECT_EQ(RectOf("Canvas"), kCanvas);
    // Left 0 + 20 and bottom 1920 * 0.5 + 10 = 970; right 1080 - 20 = 1060 and top 1920 - 30 =
    // 1890, hence 1040 by 920.
    EXPECT_EQ(RectOf("Panel"), (Rect{20, 970, 1040, 920}));
    EXPECT_EQ(RectOf("Centre"), (Rect{440, 1380, 200, 100}));
    // At() centres the size on the anchor point, here the panel's bottom-right corner (1060, 970).
    // Half of the square hangs outside the panel, and the layout does not clip it.
    EXPECT_EQ(RectOf("Corner"), (Rect{1040, 950, 40, 40}));
}

TEST_F(Interface, InactiveBranchesAreLeftOutAndParentsComeBeforeChildren)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    auto& hidden = Ui("Hidden", &canvas, RectTransform{});
    Ui("InHidden", &hidden, RectTransform{});
    auto& shown = Ui("Shown", &canvas, RectTransform{});
    Ui("InShown", &shown, RectTransform{});
    // Only the parent is switched off; "InHidden" is still active itself and has to drop out
    // because of its parent.
    hidden.SetActive(false);
    Lay();
    std::vector<std::string> order;
    for (const UiNode& n : layout.nodes())
        order.push_back(n.object->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "Shown", "InShown"}));
}

TEST_F(Interface, AMessageTriggerPopsTheLabelInAndSettles)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    auto& label = Ui("GameOver", &canvas, RectTransform::At({0.5f, 0.5f}, {400, 100}));
    label.AddComponent<Text>("GAME OVER");
    auto& animator = label.AddComponent<Animator>();
    animator.SetTrigger("GameOver");
    Lay();
    const UiNode* n = layout.Find(label.handle());
    ASSERT_NE(n, nullptr);
    EXPECT_LT(n->drawRect.width, 400 * 0.6f) << "starts small";
    EXPECT_LT(n->alpha, 0.2f) << "and faded";
    EXPECT_EQ(n->rect, (Rect{340, 910, 400, 100})) << "input keeps the real rectangle";
    // Forty frames are two thirds of a second, by which time the animation must have ended exactly
    // on the real rectangle.
    for (int i = 0; i < 40; ++i)
        engine.Frame(1.0f / 60);
    Lay();
    // Looked up again, since the node found before belongs to the previous build.
    n = layout.Find(label.handle());
    EXPECT_EQ(n->drawRect, n->rect);
    EXPECT_FLOAT_EQ(n->alpha, 1);
}

TEST_F(Interface, CoversCanvasOnlyWithAnOpaqueFullPanel)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    auto& backdrop = Ui("Backdrop", &canvas, RectTransform{});
    auto& image = backdrop.AddComponent<Image>();
    image.color = {0, 0, 0, 0.8f};
    Lay();
    EXPECT_FALSE(layout.CoversCanvas()) << "the field shows through";
    image.color.a = 1;
    Lay();
    EXPECT_TRUE(layout.CoversCanvas());
    // The panel still stretches over its parent, but its top edge is now 200 lower, so an opaque
    // image leaves a strip uncovered.
    backdrop.GetComponent<RectTransform>()->offsetMax = {0, -200};
    Lay();
    EXPECT_FALSE(layout.CoversCanvas());
}

TEST_F(Interface, APressCountsWhenTheFingerLiftsInsideTheButton)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    AButton("Play", &canvas, RectTransform::At({0.5f, 0.5f}, {400, 200})); // x 340..740, y 860..1060
    Lay();
    Tap(500, 960, 520, 1000);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    clicks.clear();
    Tap(500, 960, 900, 960); // slid off before lifting
    Tap(100, 100, 500, 960); // came down outside
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Interface, CaptionsPassTheTouchToTheirButtonAndPanelsBlockWhatIsUnder)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    auto& play = AButton("Play", &canvas, RectTransform::At({0.5f, 0.5f}, {400, 200}));
    Ui("Caption", &play.gameObject(), RectTransform{}).AddComponent<Text>("PLAY");
    AButton("Under", &canvas, RectTransform::At({0.5f, 0.2f}, {400, 200}));
    // Same centre as "Under" (y 0.2 * 1920 = 384) but larger, and created after it, so it covers
    // the whole button. An Image blocks the touch even without a button of its own.
    Ui("Cover", &canvas, RectTransform::At({0.5f, 0.2f}, {600, 300})).AddComponent<Image>();
    Lay();
    Tap(540, 960, 540, 960);
    Tap(540, 384, 540, 384);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    // A press by name meets the same cover.
    engine.Frame(1.0f / 60);
    // Press reports whether the button took the press. The frame run just before lets "Play" be
    // pressed again, as it already had its one press in the frame of the tap.
    EXPECT_FALSE(PointerInput::Press(engine, layout, "Under"));
    EXPECT_TRUE(PointerInput::Press(engine, layout, "Play"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play"}));
}

TEST_F(Interface, AFingerJustPastAButtonsEdgePressesItButNeverANeighboursMarginOrACutOut)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    // Two fingertip-low buttons 8 apart, one by the safe area's top edge, one with panels 4 above it drawn before and
    // after.
    AButton("Low", &canvas, kit(100, 500, 400, 132));
    AButton("High", &canvas, kit(100, 640, 400, 132));
    AButton("Edge", &canvas, kit(600, 1774, 400, 132));
    Ui("Plate", &canvas, kit(600, 300, 400, 200)).AddComponent<Image>();
    AButton("UnderPlate", &canvas, kit(600, 164, 400, 132));
    Ui("Plate over", &canvas, kit(600, 300, 400, 200)).AddComponent<Image>();
    const Rect safe{0, 0, 1080, 1920 - 12};
    // Built directly instead of through Lay() to pass the safe area, whose top edge is at 1908.
    layout.Build(engine, kCanvas, 0, &safe);
    const auto touch = [this](const char* name) { return layout.Find(engine.FindAny(name)->handle())->touch; };
    struct Case
    {
        const char* name;
        Rect touch;
    } cases[] = {
        {"Low", {100, 494, 400, 142}},        // 6 down, 4 (half the gap) up
        {"High", {100, 636, 400, 142}},       // and the reverse
        {"Edge", {600, 1768, 400, 140}},      // never into the cut-out
        {"UnderPlate", {600, 158, 400, 142}}, // up to the panel drawn over it, past the one under it
    };
    for (const Case& c : cases)
        EXPECT_EQ(touch(c.name), c.touch) << c.name;
    // One press a frame per button: a frame between the taps.
    for (const auto& [x, y] : {std::pair{300, 496}, {300, 635}, {300, 637}, {300, 777}, {800, 298}, {800, 301}}) {
        // The y values probe both sides of each border: 635 and 637 lie either side of 636, where
        // Low hands over to High, and 298 and 301 either side of the plate's bottom edge at 300.
        Tap(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x), static_cast<float>(y));
        engine.Frame(1.0f / 60);
    } // the last on the panel drawn over, past the margin's end
    EXPECT_EQ(clicks, (std::vector<std::string>{"Low", "Low", "High", "High", "UnderPlate"}));
}

TEST_F(Interface, DisabledOrHiddenButtonsDoNothing)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    auto& b = AButton("Buy", &canvas, RectTransform::At({0.5f, 0.5f}, {400, 200}));
    b.interactable = false;
    Lay();
    Tap(540, 960, 540, 960);
    b.interactable = true;
    input.Down(540, 960, layout);
    b.gameObject().SetActive(false); // the panel closed while the finger was down
    // No layout is built after the button is hidden, so the old one still lists it. The lift must
    // look at the object's present state, not just at the layout.
    input.Up(540, 960, layout, engine);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(PointerInput::Press(engine, layout, "Buy"));
    // A button on a row that takes no press takes none either.
    auto& row = AButton("Row", &canvas, RectTransform::At({0.5f, 0.2f}, {800, 200})); // y 284..484
    // The row spans x 140 to 940, so 0.8 of it puts this button's centre at 780, 384, where the
    // taps below land. Its own `interactable` stays true throughout; only the row's changes.
    AButton("Use", &row.gameObject(), RectTransform::At({0.8f, 0.5f}, {100, 100}));
    row.interactable = false;
    Lay();
    Tap(780, 384, 780, 384);
    EXPECT_FALSE(PointerInput::Press(engine, layout, "Use"));
    EXPECT_TRUE(clicks.empty());
    row.interactable = true;
    Lay();
    Tap(780, 384, 780, 384);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Use"}));
}

TEST_F(Interface, TheSliderTakesTheFingersXDirectly)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    auto& slider = Ui("Slider", &canvas, RectTransform::At({0.5f, 0}, {1000, 140})).AddComponent<Slider>();
    slider.SetRange(-4, 4.3f);
    Lay();
    // The slider is centred on the canvas's bottom edge, so r.y is -70 and r.y + 70 is 0.
    const Rect r = RectOf("Slider"); // x 40..1040, handle radius 70: centres 110..970
    input.Down(110, r.y + 70, layout);
    EXPECT_FLOAT_EQ(slider.value(), -4);
    input.Move(970, r.y + 300, layout); // the finger may leave the track while dragging
    EXPECT_FLOAT_EQ(slider.value(), 4.3f);
    // 540 is midway between the handle's end positions 110 and 970, so the value is the middle of
    // the range: (-4 + 4.3) / 2 = 0.15.
    input.Move(540, r.y, layout);
    EXPECT_NEAR(slider.value(), 0.15f, 1e-4f);
    input.Move(-500, r.y, layout);
    EXPECT_FLOAT_EQ(slider.value(), -4) << "clamped at the end";
    input.Up(-500, r.y, layout, engine);
    input.Move(970, r.y, layout);
    EXPECT_FLOAT_EQ(slider.value(), -4) << "no drag after the finger lifted";
}

TEST_F(Interface, SteeringKeysMoveTheSliderAtAFixedRate)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    auto& slider = Ui("Slider", &canvas, RectTransform::At({0.5f, 0}, {1000, 140})).AddComponent<Slider>();
    slider.SetRange(-4, 4.3f);
    input.SetSteer(1);
    input.Steer(engine, 0.35f);
    EXPECT_NEAR(slider.value(), 8.3f / 2, 1e-4f);
    input.SetSteer(-1);
    // One second in total. Going from 4.15 to -4 takes 8.15 units, and any travel beyond that must
    // be stopped at the range's end.
    for (int i = 0; i < 60; ++i)
        input.Steer(engine, 1.0f / 60);
    EXPECT_FLOAT_EQ(slider.value(), -4);
}

TEST_F(Interface, TogglesInAGroupActLikeRadioButtons)
{
    auto& canvas = Ui("Canvas", nullptr, RectTransform{});
    auto& group = canvas.AddComponent<ToggleGroup>();
    auto& a = Ui("A", &canvas, RectTransform::At({0.5f, 0.6f}, {400, 100})).AddComponent<Toggle>();
    auto& b = Ui("B", &canvas, RectTransform::At({0.5f, 0.4f}, {400, 100})).AddComponent<Toggle>();
    a.SetGroup(&group);
    b.SetGroup(&group);
    a.SetIsOn(true);
    Lay();
    // y 768 is 0.4 * 1920, the centre of B. Turning B on has to switch A off through the group, as
    // nothing here touches A.
    Tap(540, 768, 540, 768);
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    Tap(540, 768, 540, 768);
    EXPECT_TRUE(b.isOn()) << "tapping the one that is on keeps it on";
}

} // namespace

namespace {

/// A view 1000 high over content 3000 high with a button every 250 units from the top.
class ScrollingList : public Interface
{
protected:
    // The view covers y 400 to 1400 and the content hangs from its top edge, reaching down to
    // -1600. The furthest scroll is therefore 3000 - 1000 = 2000.
    void SetUp() override
    {
        auto& canvas = Ui("Canvas", nullptr, RectTransform{});
        RectTransform viewRect;
        viewRect.anchorMin = {0, 0};
        viewRect.anchorMax = {1, 0};
        viewRect.offsetMin = {0, 400};
        viewRect.offsetMax = {0, 1400};
        auto& view = Ui("View", &canvas, viewRect);
        view.AddComponent<Image>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->contentHeight = 3000;
        RectTransform contentRect;
        contentRect.anchorMin = {0, 1};
        contentRect.anchorMax = {1, 1};
        contentRect.offsetMin = {0, -3000};
        auto& content = Ui("Content", &view, contentRect);
        names.reserve(12); // the buttons keep pointers to their names
        for (int i = 0; i < 12; ++i) {
            RectTransform r;
            r.anchorMin = r.anchorMax = {0.5f, 1};
            r.offsetMin = {-200, -250.0f * static_cast<float>(i) - 200};
            // Row i covers 1200 - 250i to 1350 - 250i on the canvas at offset 0, leaving 100
            // between neighbours.
            r.offsetMax = {200, -250.0f * static_cast<float>(i) - 50};
            names.push_back("Row" + std::to_string(i));
            AButton(names.back().c_str(), &content, r);
        }
        Lay();
    }
    ScrollRect* scroll = nullptr;
    std::vector<std::string> names;
};

TEST_F(ScrollingList, AShortTapPressesADragScrollsAndFlingsWithinTheContent)
{
    // Row0 spans 1200 to 1350; Row4 (200 to 350 below the view's bottom) is out of view.
    EXPECT_FALSE(layout.Find(engine.FindAny("Row4")->handle())) << "out of view: neither drawn nor touched";
    // The finger drifts 10 units before lifting and this must still count as a tap, not as a drag.
    Tap(540, 1275, 540, 1265);
    EXPECT_EQ(clicks, std::vector<std::string>{"Row0"});

    input.Down(540, 1275, layout);
    input.Move(540, 1375, layout);
    input.Move(540, 1575, layout);
    // The finger went from 1275 to 1575. Moving up raises the offset by the full distance, the
    // first move included.
    EXPECT_FLOAT_EQ(scroll->offset, 300);
    // Passes a time step while the finger is still down; the steps in the loop below come after
    // the lift.
    input.Scroll(layout, 1 / 60.0f);
    input.Up(540, 1575, layout, engine);
    EXPECT_EQ(clicks.size(), 1u) << "a drag presses nothing";
    // The list goes on moving after the finger lifts, slower and slower, then stops.
    Lay();
    float last = scroll->offset;
    for (int i = 0; i < 240; ++i) {
        input.Scroll(layout, 1 / 60.0f);
        EXPECT_GE(scroll->offset, last);
        last = scroll->offset;
    }
    EXPECT_GT(last, 300);
    // Compared exactly: the speed has to reach zero within these four seconds, not just become
    // small.
    EXPECT_EQ(scroll->velocity, 0);

    // Scrolled 1000 up, Row4 sits where Row0 was and takes the tap.
    scroll->offset = 1000;
    // The offset was written directly, so the rows' places are stale until the layout is built
    // again.
    Lay();
    Tap(540, 1275, 540, 1275);
    EXPECT_EQ(clicks.back(), "Row4");

    // The wheel moves the list, never past either end.
    input.Wheel(540, 900, -100, layout);
    EXPECT_FLOAT_EQ(scroll->offset, 2000) << "the content's bottom at the view's bottom";
    input.Wheel(540, 900, 100, layout);
    EXPECT_FLOAT_EQ(scroll->offset, 0);
    // y 1600 is above the view's top at 1400. A negative step raises the offset, so had the list
    // taken it, the offset would have left 0.
    input.Wheel(540, 1600, -1, layout);
    EXPECT_FLOAT_EQ(scroll->offset, 0) << "a wheel outside the list leaves it";
}

} // namespace
