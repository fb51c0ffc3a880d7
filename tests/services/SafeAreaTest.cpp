#include "harness/GameHarness.h"
#include "services/SafeAreaCanvas.h"

#include <gtest/gtest.h>

namespace {

void PanelScene(Engine& e)
{
    e.RegisterScene("panel", [](Engine& engine) {
        auto& o = engine.CreateObject("Panel");
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchorMin = {0.1f, 0.2f}; // the scene's own anchors
        rect.anchorMax = {0.9f, 0.8f};
        o.AddComponent<SafeAreaCanvas>();
    });
}

void ExpectAnchors(const GameHarness& game, Vector2 min, Vector2 max, const char* when)
{
    const auto& r = game.Component<RectTransform>("Panel");
    EXPECT_FLOAT_EQ(r.anchorMin.x, min.x) << when;
    EXPECT_FLOAT_EQ(r.anchorMin.y, min.y) << when;
    EXPECT_FLOAT_EQ(r.anchorMax.x, max.x) << when;
    EXPECT_FLOAT_EQ(r.anchorMax.y, max.y) << when;
}

TEST(SafeAreaCanvas, FollowsTheSafeAreaFromCreationAndOnTheNextFrameOfAChange)
{
    GameHarness game{{.scene = "", .scenes = PanelScene}};
    game.engine().LoadSceneNow("panel");
    ExpectAnchors(game, {0, 0}, {1, 1}, "whole screen, before the first frame");

    game.device.safeArea = {54, 96, 972, 1632};
    game.RunFrames(1);
    ExpectAnchors(game, {0.05f, 0.05f}, {0.95f, 0.9f}, "cut-outs");

    game.device.width = 1920; // turned on its side
    game.device.height = 1080;
    game.device.safeArea = {96, 0, 1728, 1080};
    game.RunFrames(1);
    ExpectAnchors(game, {0.05f, 0}, {0.95f, 1}, "turned");
}

TEST(SafeAreaCanvas, AnAllZeroAreaIsNeverApplied)
{
    GameHarness game{{.scene = "", .scenes = PanelScene}};
    game.device.safeArea = {0, 0, 0, 0};
    game.engine().LoadSceneNow("panel");
    game.RunFrames(3);
    ExpectAnchors(game, {0.1f, 0.2f}, {0.9f, 0.8f}, "all zero");
    // Nor is an area on a screen with no size yet; it lands once the screen has one.
    game.device.safeArea = {0, 0, 1080, 1920};
    game.device.width = 0;
    game.RunFrames(1);
    ExpectAnchors(game, {0.1f, 0.2f}, {0.9f, 0.8f}, "no screen");
    game.device.width = 1080;
    game.RunFrames(1);
    ExpectAnchors(game, {0, 0}, {1, 1}, "screen back");
}

/// Where an interface element sits on the 1080 x 1920 canvas.
Rect CanvasRect(const GameObject& o)
{
    const auto* r = o.GetComponent<RectTransform>();
    Rect parent{0, 0, 1080, 1920};
    if (o.parent() && o.parent()->GetComponent<RectTransform>())
        parent = CanvasRect(*o.parent());
    if (!r)
        return parent;
    return r->Place(parent);
}

/// Inside a scrolling list only the part within the list shows: there only the width counts.
bool InScrollList(const GameObject& o)
{
    for (const GameObject* a = o.parent(); a; a = a->parent())
        if (a->GetComponent<ScrollRect>())
            return true;
    return false;
}

bool IsControl(const GameObject& o)
{
    return o.GetComponent<Button>() || o.GetComponent<Slider>() || o.GetComponent<Toggle>() || o.GetComponent<Text>();
}

TEST(SafeAreaCanvas, NoControlOfAnySceneLiesOutsideTheSafeArea)
{
    // A phone's notch, home bar and rounded corners, in screen pixels.
    const Rect safe{30, 100, 1080 - 60, 1920 - 100 - 130};
    const struct
    {
        const char* scene;
        int stage;
    } scenes[] = {{"title", 0}, {"menu", 0}, {"Play", 1}, {"Play", 30}, {"Complete", 0}};
    for (const auto& s : scenes) {
        GameHarness game{{.scene = "", .stage = s.stage}};
        game.device.safeArea = safe;
        game.engine().LoadSceneNow(s.scene);
        game.RunFrames(1);
        int checked = 0;
        // Hidden panels too: every control must fit wherever it is shown.
        for (const GameObject* o : game.engine().objects()) {
            if (o->isTemplate() || !o->GetComponent<RectTransform>() || !IsControl(*o))
                continue;
            const Rect r = CanvasRect(*o);
            ++checked;
            const bool across = r.x >= safe.x - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f;
            const bool upDown = r.y >= safe.y - 0.5f && r.y + r.height <= safe.y + safe.height + 0.5f;
            EXPECT_TRUE(across && (upDown || InScrollList(*o)))
                << s.scene << " " << s.stage << ": " << o->name << " at (" << r.x << ", " << r.y << ") " << r.width
                << " x " << r.height;
        }
        EXPECT_GE(checked, 3) << s.scene; // the scene was looked at
    }
}

} // namespace
