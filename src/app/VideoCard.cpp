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

float CloseX(const Rect& safe)
{
    return safe.x + safe.width - kCornerInX;
}

float CornerY(const Rect& safe)
{
    return safe.y + safe.height - kCornerInY;
}

} // namespace

bool VideoCard::showing() const
{
    return ads_.showing();
}

void VideoCard::Tap(float x, float y)
{
    // A generous target: a finger is wider than the drawn cross.
    if (std::hypot(x - CloseX(safe_), y - CornerY(safe_)) <= kCloseRadius * 1.5f)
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
    const float left = std::max(60.0f, safe_.x + 30), width = std::min(1020.0f, safe_.x + safe_.width - 30) - left;
    const float closeX = CloseX(safe_), cornerY = CornerY(safe_), ringX = safe_.x + kCornerInX;
    // The "video": a field of drifting colour with a ball bouncing across it.
    const Rect screen{left, 600, width, 760};
    const float hue = 0.5f + 0.5f * std::sin(t * 0.8f);
    ui.Panel(screen, 28, {0.25f + 0.5f * hue, 0.3f, 0.85f - 0.4f * hue, 1}, {0.1f, 0.5f * hue + 0.2f, 0.45f, 1}, 4,
             {1, 1, 1, 0.3f});
    const float bx = screen.x + 80 + (screen.width - 160) * (0.5f + 0.5f * std::sin(t * 2.1f));
    const float by = screen.y + 80 + (screen.height - 160) * std::fabs(std::sin(t * 3.3f));
    ui.Circle(bx, by, 44, {1, 1, 1, 0.95f});
    const VideoCardTexts texts = VideoCardTextsIn(ChooseTextColumn(device).value_or(TextColumn::En));
    ui.Label({left, 1420, width, 110}, texts.title, 76, white, TextAlign::Center);
    ui.Label({left, 480, width, 90}, texts.hint, 46, {0.8f, 0.84f, 0.95f, 1}, TextAlign::Center);
    // The countdown: whole seconds left, rounded up, in a ring at the top left.
    const int secondsLeft = static_cast<int>(std::ceil(ads_.SecondsLeft() - 1e-6));
    ui.Circle(ringX, cornerY, kCloseRadius, {1, 1, 1, 0.9f}, 6);
    ui.Label({ringX - 60, cornerY - 60, 120, 120}, std::to_string(secondsLeft), 64, white, TextAlign::Center);
    const Rect bar{left + 80, 380, width - 160, 34};
    ui.Panel(bar, 17, track, track);
    ui.Panel({bar.x, bar.y, bar.width * f, bar.height}, 17, {0.4f, 0.85f, 1, 1}, {0.3f, 0.7f, 0.95f, 1});
    // The close control: closing early forfeits the reward.
    ui.Circle(closeX, cornerY, kCloseRadius, {0.85f, 0.25f, 0.3f, 0.95f});
    ui.Label({closeX - kCloseRadius, cornerY - kCloseRadius, 2 * kCloseRadius, 2 * kCloseRadius}, "\u00d7", 96, white,
             TextAlign::Center);
}
