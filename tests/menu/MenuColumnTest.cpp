// The menu's column closes up over whatever the switching hides.
#include "engine/UiLayout.h"
#include "menu/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The column, top to bottom.
const char* const kColumn[] = {"PlayGameBtn", "BuyItemBtn", "BoostBtn",    "ItemPosBtn",
                               "AdBtn",       "AdText",     "GameInfoBtn", "TitleBtn"};
// A gap this tall could hold a whole button, so it counts as a hole.
constexpr float kButtonHeight = 132;

/// The shown entries' rectangles as laid out, top to bottom.
std::vector<std::pair<std::string, Rect>> Shown(GameHarness& game)
{
    // Hidden entries drop out here, because the lookup by name finds active objects only.
    UiLayout layout;
    layout.Build(game.engine());
    std::vector<std::pair<std::string, Rect>> out;
    for (const char* name : kColumn)
        if (GameObject* o = game.Find(name))
            if (const UiNode* node = layout.Find(o->handle()))
                out.emplace_back(name, node->rect);
    // Larger y is higher on the screen, so descending order reads from top to bottom, whatever
    // order the names are listed in.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second.y > b.second.y; });
    return out;
}

// The scripted service does not finish a video by itself, so the completion is reported by hand
// through the listener that the click registered.
void WatchVideo(GameHarness& game)
{
    game.Click("AdBtn");
    game.ads.showListener->OnShowComplete("Rewarded_Android", "COMPLETED");
}

TEST(MenuColumn, WhateverIsHiddenTheShownButtonsStandWithNoHoleFromTheTop)
{
    const struct
    {
        const char* what;
        int isGameClear;
        std::function<void(GameHarness&)> then;
        const char* hidden; ///< one that the switching hides at this moment
    } visits[] = {
        // First: its top is the column's, NEXT STAGE shown.
        {"after a clear", 1, [](GameHarness&) {}, "TitleBtn"},
        {"after a clear and a video", 1, WatchVideo, "GameInfoBtn"},
        {"the menu", 0, [](GameHarness&) {}, "PlayGameBtn"},
        {"the menu after a video", 0, WatchVideo, "PlayGameBtn"},
    };
    // Zero means not measured yet: the first visit sets it and the later ones are held to it, so
    // the order of the visits matters.
    float top = 0; // of the column with nothing hidden
    for (const auto& v : visits) {
        SCOPED_TRACE(v.what);
        GameHarness game{MenuAt({{Keys::IsGameClear, v.isGameClear}})};
        game.RunFrames(1);
        OpenMenu(game);
        v.then(game);
        game.RunFrames(1);
        // Makes sure something really is hidden, since otherwise a column without holes would
        // prove nothing.
        ASSERT_FALSE(game.Find(v.hidden)) << "the switching as ever";
        const auto shown = Shown(game);
        ASSERT_GE(shown.size(), 5u);
        if (top == 0)
            top = shown.front().second.y + shown.front().second.height;
        else
            EXPECT_FLOAT_EQ(shown.front().second.y + shown.front().second.height, top) << "from the column's top";
        for (size_t i = 1; i < shown.size(); ++i) {
            const Rect& above = shown[i - 1].second;
            const Rect& below = shown[i].second;
            // A rectangle's y is its lower edge. With the upper one at 400 and the lower at 250
            // with height 132, the gap is 400 - 382 = 18; a negative gap would mean an overlap.
            const float gap = above.y - (below.y + below.height);
            EXPECT_GE(gap, 0) << shown[i].first << " under " << shown[i - 1].first;
            EXPECT_LT(gap, kButtonHeight) << "a hole above " << shown[i].first;
        }
    }
}

} // namespace
