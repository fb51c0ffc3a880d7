// Where the Play scene's interface lands on the 1080 x 1920 canvas: nothing
// the player reads or presses hides another or the field's frame.
#include "engine/UiLayout.h"
#include "app/CanvasFit.h"
#include "app/WorldRenderer.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>

namespace {

// Loads the Play scene into a real engine over an in-memory save and a scripted device, lays it
// out once and compares the rectangles that come out by object name. Open() must run before any
// rectangle is read, and the constructor already does so with a full-screen safe area. Tests that
// need other insets or the other hand call it again, which rebuilds store, engine and layout
// together. Rectangles have their origin at the bottom left, so a larger y is higher on the
// screen.
bool Overlap(const Rect& a, const Rect& b)
{
    // Strict comparisons let rectangles share an edge: {0, 0, 10, 10} and {10, 0, 10, 10} do not
    // overlap, because 10 < 10 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLayout : public ::testing::Test
{
protected:
    HudLayout() { Open(); }
    // The current store is cleared before the members go; the engine, declared after the store, is
    // then destroyed while the store object still exists.
    ~HudLayout() override { SaveStore::SetCurrent(nullptr); }

    /// Stage 12 after its countdown, on a screen with this safe area, in screen pixels.
    void Open(Rect safeArea = {0, 0, 1080, 1920}, bool leftHanded = false)
    {
        // The old engine goes first, while its store is still alive; assigning the new one alone
        // would keep both engines alive during construction.
        engine.reset();
        store = SaveStore::InMemory();
        SaveStore::SetCurrent(store.get());
        // Level, hand and safe area are all set before the engine exists, so the scene sees them
        // from its first frame.
        store->Write(Keys::StageLevel, 12);
        store->Write(Keys::LeftHanded, leftHanded ? 1 : 0);
        device.safeArea = safeArea;
        engine = std::make_unique<Engine>(Platform{.device = &device});
        RegisterGameScenes(*engine);
        engine->LoadSceneNow("Play");
        engine->Frame(1.0f / 60);
        // As in play, after the countdown.
        engine->FindAny("Item_Button")->SetActive(true);
        layout.Build(*engine, {0, 0, UiLayout::kCanvasWidth, UiLayout::kCanvasHeight}, 0);
    }

    Rect RectOf(const char* name)
    {
        GameObject* o = engine->FindAny(name);
        const UiNode* n = o ? layout.Find(o->handle()) : nullptr;
        // An object that is missing or was not laid out gives an empty rectangle far off the
        // canvas. It overlaps nothing there, hence the width assertions that precede the
        // comparisons.
        return n ? n->rect : Rect{-1000, -1000, 0, 0};
    }
    /// A world height at depth 0 on the canvas; the frame's front face sits a
    /// little nearer the camera, so a few units of slack.
    static float CanvasY(float worldY)
    {
        const float bottom = WorldRenderer::kViewCenterY - WorldRenderer::kViewHeight / 2;
        // The height becomes a fraction of the camera's view, then canvas units: kViewCenterY
        // itself gives 0.5 * 1920 = 960.
        return (worldY - bottom) / WorldRenderer::kViewHeight * UiLayout::kCanvasHeight;
    }

    ScriptedDevice device;
    std::unique_ptr<SaveStore> store;
    std::unique_ptr<Engine> engine;
    UiLayout layout;
};

TEST_F(HudLayout, TheItemButtonHidesNeitherTheGaugeNorTheFieldsFrame)
{
    const Rect item = RectOf("Item_Button");
    ASSERT_GT(item.width, 0);
    for (const char* name : {"HPGauge", "HPGauge Icon", "HPGauge Label", "Slider"})
        EXPECT_FALSE(Overlap(item, RectOf(name))) << name;
    // The slack is taken downwards here, so the row below has to stay clear of the lowest place
    // the wall may appear.
    const float frameBottom = CanvasY(-7.0f) - 6; // the bottom wall's lower face
    EXPECT_LT(item.y + item.height, frameBottom);
    EXPECT_LT(RectOf("HPGauge").y + RectOf("HPGauge").height, frameBottom);
}

TEST_F(HudLayout, TheGaugeEndsShortOfTheItemButtonInAnySafeAreaForEitherHand)
{
    const Rect areas[] = {{0, 0, 1080, 1920}, {24, 80, 1032, 1760}, {120, 80, 840, 1760}};
    for (bool leftHanded : {false, true})
        for (const Rect& area : areas) {
            SCOPED_TRACE(testing::Message() << "left-handed " << leftHanded << ", safe width " << area.width);
            // Each of the six combinations gets its own scene, so no position carries over from
            // the one before.
            Open(area, leftHanded);
            const Rect item = RectOf("Item_Button");
            const Rect gauge = RectOf("HPGauge");
            ASSERT_GT(item.width, 0);
            EXPECT_GT(gauge.width, 250) << "still a gauge";
            // The gauge lies right of the button for a left-handed player and left of it
            // otherwise. Measured this way, the gap turns negative if the two cross.
            const float gap = leftHanded ? gauge.x - (item.x + item.width) : item.x - (gauge.x + gauge.width);
            EXPECT_GE(gap, 20);
            for (const char* name : {"HPGauge Icon", "HPGauge Label"})
                EXPECT_FALSE(Overlap(RectOf(name), gauge)) << name;
        }
}

TEST_F(HudLayout, TheTopRowKeepsClearOfTheCornersAndTheFrame)
{
    // Here the slack goes upwards, and the bottom edge of every item in the row must lie above it.
    const float frameTop = CanvasY(10.0f) + 6; // the top wall's upper face
    for (const char* name : {"levelText", "timer", "coin", "CoinIcon", "lifeText", "PauseBtn"}) {
        const Rect r = RectOf(name);
        ASSERT_GT(r.width, 0) << name;
        EXPECT_GE(r.x, 40) << name;
        EXPECT_LE(r.x + r.width, UiLayout::kCanvasWidth - 40) << name;
        EXPECT_LE(r.y + r.height, UiLayout::kCanvasHeight - 36) << name;
        EXPECT_GT(r.y, frameTop) << name;
    }
    EXPECT_FALSE(Overlap(RectOf("coin"), RectOf("CoinIcon")));
    EXPECT_FALSE(Overlap(RectOf("PauseBtn"), RectOf("CoinIcon")));
    EXPECT_FALSE(Overlap(RectOf("PauseBtn"), RectOf("lifeText")));
}

TEST_F(HudLayout, TheFieldMovesInWithTheRowsOnAPhoneWithCutOuts)
{
    // The rows' distances from the frame with no insets are what every safe area keeps.
    const char* topRow[] = {"levelText", "timer", "coin", "CoinIcon", "lifeText", "PauseBtn"};
    const char* bottomRow[] = {"Item_Button", "HPGauge", "HPGauge Icon", "HPGauge Label", "Slider"};
    const float frameBottom = WorldRenderer::PictureFraction(WorldRenderer::kFrameBottomY);
    const float frameTop = WorldRenderer::PictureFraction(WorldRenderer::kFrameTopY);
    // Finds the tightest distance from each row to the frame of the given field. It reads the
    // current layout through RectOf, so the field passed in must belong to the safe area last
    // opened.
    auto gaps = [&](const Rect& field, float& above, float& below) {
        above = below = 1e9f;
        for (const char* name : topRow)
            above = std::min(above, RectOf(name).y - (field.y + frameTop * field.height));
        for (const char* name : bottomRow)
            below = std::min(below, field.y + frameBottom * field.height - (RectOf(name).y + RectOf(name).height));
    };
    const Rect whole{0, 0, UiLayout::kCanvasWidth, UiLayout::kCanvasHeight};
    ASSERT_EQ(FieldRect(1080, 1920, whole, frameBottom, frameTop), whole);
    float above0, below0;
    gaps(whole, above0, below0);
    ASSERT_GT(above0, 0);
    ASSERT_GT(below0, 0);
    // left, bottom, right, top insets in canvas pixels
    const float insets[][4] = {{24, 80, 24, 108}, {0, 68, 0, 94}, {0, 0, 0, 140}, {0, 140, 0, 0}, {120, 0, 120, 0}};
    for (const auto& in : insets) {
        // Insets become a rectangle: {24, 80, 24, 108} leaves {24, 80, 1032, 1732}.
        const Rect area{in[0], in[1], 1080 - in[0] - in[2], 1920 - in[1] - in[3]};
        SCOPED_TRACE(testing::Message() << "insets " << in[0] << "," << in[1] << "," << in[2] << "," << in[3]);
        Open(area);
        const Rect field = FieldRect(1080, 1920, area, frameBottom, frameTop);
        EXPECT_GE(field.x, area.x);
        EXPECT_GE(field.y, area.y);
        EXPECT_LE(field.x + field.width, area.x + area.width);
        EXPECT_LE(field.y + field.height, area.y + area.height);
        EXPECT_NEAR(field.width / field.height, 1080.0f / 1920.0f, 0.002f) << "kept its shape";
        EXPECT_NEAR(field.x - area.x, area.x + area.width - (field.x + field.width), 1.0f) << "centred across";
        float above, below;
        gaps(field, above, below);
        EXPECT_GE(above, above0 - 1);
        EXPECT_GE(below, below0 - 1);
        // With insets on one side only, or just at the sides, the gaps may be wider than the
        // reference. A width of 840, for instance, limits the height to about 1493, so only the
        // lower bounds hold.
        if (in[1] > 0 && in[3] > 0) { // between both rows: no smaller than it need be
            EXPECT_NEAR(above, above0, 1.5f);
            EXPECT_NEAR(below, below0, 1.5f);
        }
    }
}

} // namespace
