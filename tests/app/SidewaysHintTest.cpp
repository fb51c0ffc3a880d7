// A screen held sideways: the game stays upright in the middle, the hint sits
// in the bar beside it, and an upright or square screen shows none.
#include "app/CanvasFit.h"
#include "app/SidewaysHint.h"

#include <gtest/gtest.h>

namespace {

TEST(SidewaysHint, SitsInTheBarLeftOfTheGameOnlyWhileTheScreenIsSideways)
{
    const struct
    {
        int width, height;
        bool shown;
    } cases[] = {
        {1170, 2532, false}, // a phone held upright
        {2532, 1170, true},  // the same phone turned
        {1920, 1080, true},  // a desktop window
        {1000, 1000, false}, // square: no bars
    };
    for (const auto& c : cases) {
        const CanvasViewport view = FitCanvas(c.width, c.height);
        const std::optional<Rect> box = SidewaysHintBox(view);
        ASSERT_EQ(box.has_value(), c.shown) << c.width << 'x' << c.height;
        if (!box)
            continue;
        const float bar = static_cast<float>(view.x) / view.Scale();
        EXPECT_GE(box->x, -bar) << "inside the screen";
        EXPECT_LE(box->x + box->width, 0) << "clear of the game";
        EXPECT_GE(box->y, 0);
        EXPECT_LE(box->y + box->height, UiLayout::kCanvasHeight);
    }
}

} // namespace
