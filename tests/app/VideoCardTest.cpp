// The rewarded video's card keeps its close control, its countdown ring and
// its texts inside the safe area for the cut-outs of the interface's own walk,
// the close control a fingertip clear of the ring.
#include "app/VideoCard.h"
#include "engine/UiLayout.h"

#include <gtest/gtest.h>

namespace {

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Meet(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(VideoCard, TheCrossTheRingAndTheTextsStayInsideEveryCutOut)
{
    constexpr float kW = UiLayout::kCanvasWidth, kH = UiLayout::kCanvasHeight;
    // Insets L, T, R, B in canvas units; the last three are 90 px on a 540 x 960 window.
    const float insets[][4] = {{0, 0, 0, 0},     {60, 0, 60, 0},   {0, 88, 0, 68},      {90, 90, 90, 90},
                               {180, 0, 180, 0}, {0, 180, 0, 180}, {180, 180, 180, 180}};
    for (const auto& in : insets) {
        const Rect safe{in[0], in[3], kW - in[0] - in[2], kH - in[1] - in[3]};
        SCOPED_TRACE(testing::Message() << in[0] << ',' << in[1] << ',' << in[2] << ',' << in[3]);
        const VideoCard::Places p = VideoCard::PlacesIn(safe);
        for (const Rect* part : {&p.screen, &p.title, &p.hint, &p.bar, &p.ring, &p.cross, &p.touch})
            EXPECT_TRUE(Inside(*part, safe)) << part->x << ',' << part->y << ' ' << part->width << 'x' << part->height;
        EXPECT_GE(p.touch.width, 132);
        EXPECT_TRUE(Inside(p.cross, p.touch));
        EXPECT_FALSE(Meet(p.touch, p.ring)) << "a tap on the countdown closes nothing";
        EXPECT_FALSE(Meet(p.ring, p.title));
        EXPECT_FALSE(Meet(p.touch, p.title));
    }
}

} // namespace
