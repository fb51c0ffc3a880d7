#pragma once
#include "harness/GameHarness.h"
#include "store/Keys.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

/// A menu visit on its own in-memory store, one frame in (every start has run).
inline HarnessOptions MenuAt(std::vector<std::pair<std::string, int>> store = {})
{
    return HarnessOptions{.scene = "menu", .store = std::move(store)};
}

/// Shows the objects that are hidden on load, lets their starts run, and answers the video load.
inline void ShowAndStart(GameHarness& game, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        game.Get(name).SetActive(true);
    game.RunFrames(1);
    if (game.ads.loadListener)
        game.ads.loadListener->OnAdLoaded("Rewarded_Android");
}

/// Opens the menu from the stage list (normal mode) or leaves it as it is (after-clear mode).
inline void OpenMenu(GameHarness& game)
{
    if (game.Read(Keys::IsGameClear) == 0)
        game.Click("MenuToggle");
    game.RunFrames(1);
    if (game.ads.loadListener)
        game.ads.loadListener->OnAdLoaded("Rewarded_Android");
}

/// Scrolls the stage list, as a drag would, so that stage `n`'s row is at the top of the view.
inline void ScrollToStage(GameHarness& game, int n)
{
    constexpr float kRowPitch = 214, kViewHeight = (0.905f - 0.115f) * 1920;
    auto& scroll = game.Component<ScrollRect>("ScrollView");
    scroll.offset = std::min(kRowPitch * static_cast<float>((n - 1) / 4), scroll.MaxOffset(kViewHeight));
}
