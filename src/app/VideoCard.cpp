#include "app/VideoCard.h"

#include "app/UiRenderer.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Ui.h"
#include "engine/UiLayout.h"
#include "platform/OfflineAdvertising.h"
#include "vocab/TextLanguage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

/// The countdown ring and the close control: their radius, and their centres'
/// distance in from the safe area's side and top edges.
constexpr float kCloseRadius = 62, kCornerInX = 120, kCornerInY = 130;

/// The device's safe area as canvas units from the bottom-left (the whole canvas before the screen has a size).
Rect SafeCanvas(const Device& device)
{
    constexpr float kW = UiLayout::kCanvasWidth, kH = UiLayout::kCanvasHeight;
    const auto w = static_cast<float>(device.ScreenWidth()), h = static_cast<float>(device.ScreenHeight());
    if (w <= 0 || h <= 0)
        return {0, 0, kW, kH};
    const Rect a = device.SafeArea();
    return {a.x / w * kW, a.y / h * kH, a.width / w * kW, a.height / h * kH};
}

Rect Square(float cx, float cy, float radius)
{
    return {cx - radius, cy - radius, 2 * radius, 2 * radius};
}

} // namespace

VideoCard::Places VideoCard::PlacesIn(const Rect& safe)
{
    Places p;
    const float left = std::max(60.0f, safe.x + 30), width = std::min(1020.0f, safe.x + safe.width - 30) - left;
    const float closeX = safe.x + safe.width - kCornerInX, cornerY = safe.y + safe.height - kCornerInY;
    p.screen = {left, 600, width, 760};
    p.touch = Square(closeX, cornerY, kCloseRadius * 1.5f);
    // Under the close control's reach when a top cut-out brings it down.
    p.title = {left, std::min(1420.0f, p.touch.y - 120), width, 110};
    p.hint = {left, 480, width, 90};
    p.bar = {left + 80, 380, width - 160, 34};
    p.ring = Square(safe.x + kCornerInX, cornerY, kCloseRadius);
    p.cross = Square(closeX, cornerY, kCloseRadius);
    return p;
}

bool VideoCard::showing() const
{
    return ads_.showing();
}

void VideoCard::Tap(float x, float y)
{
    const Rect touch = PlacesIn(safe_).touch;
    if (std::hypot(x - (touch.x + touch.width / 2), y - (touch.y + touch.height / 2)) <= touch.width / 2)
        Close();
}

void VideoCard::Close()
{
    Log::Info("ads: video closed early");
    ads_.Close();
}

void VideoCard::Draw(UiRenderer& ui, const Engine& engine, const Device& device) const
{
    const float f = static_cast<float>(ads_.Progress());
    const auto t = static_cast<float>(engine.clock().unscaledTime);
    const Color dark{0.02f, 0.02f, 0.06f, 0.97f}, track{0.2f, 0.2f, 0.3f, 1}, white{1, 1, 1, 1};
    ui.Panel({0, 0, UiLayout::kCanvasWidth, UiLayout::kCanvasHeight}, 0, dark, dark);
    // Everything but the backdrop keeps inside the cut-outs.
    safe_ = SafeCanvas(device);
    const Places p = PlacesIn(safe_);
    const float closeX = p.cross.x + kCloseRadius, cornerY = p.cross.y + kCloseRadius, ringX = p.ring.x + kCloseRadius;
    // The "video": a field of drifting colour with a ball bouncing across it.
    const Rect& screen = p.screen;
    const float hue = 0.5f + 0.5f * std::sin(t * 0.8f);
    ui.Panel(screen, 28, {0.25f + 0.5f * hue, 0.3f, 0.85f - 0.4f * hue, 1}, {0.1f, 0.5f * hue + 0.2f, 0.45f, 1}, 4,
             {1, 1, 1, 0.3f});
    const float bx = screen.x + 80 + (screen.width - 160) * (0.5f + 0.5f * std::sin(t * 2.1f));
    const float by = screen.y + 80 + (screen.height - 160) * std::fabs(std::sin(t * 3.3f));
    ui.Circle(bx, by, 44, {1, 1, 1, 0.95f});
    const VideoCardTexts texts = VideoCardTextsIn(ChooseTextColumn(device).value_or(TextColumn::En));
    ui.Label(p.title, texts.title, 76, white, TextAlign::Center);
    ui.Label(p.hint, texts.hint, 46, {0.8f, 0.84f, 0.95f, 1}, TextAlign::Center);
    // The countdown: whole seconds left, rounded up, in a ring at the top left.
    const int secondsLeft = static_cast<int>(std::ceil(ads_.SecondsLeft() - 1e-6));
    ui.Circle(ringX, cornerY, kCloseRadius, {1, 1, 1, 0.9f}, 6);
    ui.Label({ringX - 60, cornerY - 60, 120, 120}, std::to_string(secondsLeft), 64, white, TextAlign::Center);
    const Rect& bar = p.bar;
    ui.Panel(bar, 17, track, track);
    ui.Panel({bar.x, bar.y, bar.width * f, bar.height}, 17, {0.4f, 0.85f, 1, 1}, {0.3f, 0.7f, 0.95f, 1});
    // The close control: closing early forfeits the reward.
    ui.Circle(closeX, cornerY, kCloseRadius, {0.85f, 0.25f, 0.3f, 0.95f});
    ui.Label(p.cross, "\u00d7", 96, white, TextAlign::Center);
}
