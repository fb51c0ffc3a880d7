// Where the Play scene's interface lands on the 1080 x 1920 canvas: nothing
// the player reads or presses hides another or the field's frame.
#include "app/UiLayout.h"
#include "app/WorldRenderer.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>

namespace {

bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLayout : public ::testing::Test
{
protected:
    HudLayout()
    {
        SaveStore::SetCurrent(store.get());
        store->Write(Keys::StageLevel, 12);
        RegisterGameScenes(engine);
        engine.LoadSceneNow("Play");
        engine.Frame(1.0f / 60);
        // As in play, after the countdown.
        engine.FindAny("Item_Button")->SetActive(true);
        layout.Build(engine, {0, 0, UiLayout::kCanvasWidth, UiLayout::kCanvasHeight}, 0);
    }
    ~HudLayout() override { SaveStore::SetCurrent(nullptr); }

    Rect RectOf(const char* name)
    {
        GameObject* o = engine.FindAny(name);
        const UiNode* n = o ? layout.Find(o->handle()) : nullptr;
        return n ? n->rect : Rect{-1000, -1000, 0, 0};
    }
    /// A world height at depth 0 on the canvas; the frame's front face sits a
    /// little nearer the camera, so a few units of slack.
    static float CanvasY(float worldY)
    {
        const float bottom = WorldRenderer::kViewCenterY - WorldRenderer::kViewHeight / 2;
        return (worldY - bottom) / WorldRenderer::kViewHeight * UiLayout::kCanvasHeight;
    }

    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    Engine engine;
    UiLayout layout;
};

TEST_F(HudLayout, TheItemButtonHidesNeitherTheGaugeNorTheFieldsFrame)
{
    const Rect item = RectOf("Item_Button");
    ASSERT_GT(item.width, 0);
    for (const char* name : {"HPGauge", "HPGauge Icon", "HPGauge Label", "Slider"})
        EXPECT_FALSE(Overlap(item, RectOf(name))) << name;
    const float frameBottom = CanvasY(-7.0f) - 6; // the bottom wall's lower face
    EXPECT_LT(item.y + item.height, frameBottom);
    EXPECT_LT(RectOf("HPGauge").y + RectOf("HPGauge").height, frameBottom);
}

TEST_F(HudLayout, TheTopRowKeepsClearOfTheCornersAndTheFrame)
{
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

} // namespace
