#include "app/VideoCard.h"

#include "app/UiRenderer.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/UiLayout.h"
#include "platform/OfflineAdvertising.h"
#include "vocab/TextLanguage.h"

#include <cmath>
#include <string>

namespace {

/// The close control, in canvas units.
constexpr float kCloseX = 960, kCloseY = 1790, kCloseRadius = 62;

} // namespace

bool VideoCard::showing() const
{
    return ads_.showing();
}

void VideoCard::Tap(float x, float y)
{
    // A generous target: a finger is wider than the drawn cross.
    if (std::hypot(x - kCloseX, y - kCloseY) <= kCloseRadius * 1.5f)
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
    // The "video": a field of drifting colour with a ball bouncing across it.
    const Rect screen{60, 600, 960, 760};
    const float hue = 0.5f + 0.5f * std::sin(t * 0.8f);
    ui.Panel(screen, 28, {0.25f + 0.5f * hue, 0.3f, 0.85f - 0.4f * hue, 1}, {0.1f, 0.5f * hue + 0.2f, 0.45f, 1}, 4,
             {1, 1, 1, 0.3f});
    const float bx = screen.x + 80 + (screen.width - 160) * (0.5f + 0.5f * std::sin(t * 2.1f));
    const float by = screen.y + 80 + (screen.height - 160) * std::fabs(std::sin(t * 3.3f));
    ui.Circle(bx, by, 44, {1, 1, 1, 0.95f});
    const VideoCardTexts texts = VideoCardTextsIn(ChooseTextColumn(device).value_or(TextColumn::En));
    ui.Label({60, 1420, 960, 110}, texts.title, 76, white, TextAlign::Center);
    ui.Label({60, 480, 960, 90}, texts.hint, 46, {0.8f, 0.84f, 0.95f, 1}, TextAlign::Center);
    // The countdown: whole seconds left, rounded up, in a ring at the top left.
    const int left = static_cast<int>(std::ceil(ads_.SecondsLeft() - 1e-6));
    ui.Circle(120, kCloseY, kCloseRadius, {1, 1, 1, 0.9f}, 6);
    ui.Label({60, kCloseY - 60, 120, 120}, std::to_string(left), 64, white, TextAlign::Center);
    ui.Panel({140, 380, 800, 34}, 17, track, track);
    ui.Panel({140, 380, 800 * f, 34}, 17, {0.4f, 0.85f, 1, 1}, {0.3f, 0.7f, 0.95f, 1});
    // The close control: closing early forfeits the reward.
    ui.Circle(kCloseX, kCloseY, kCloseRadius, {0.85f, 0.25f, 0.3f, 0.95f});
    ui.Label({kCloseX - kCloseRadius, kCloseY - kCloseRadius, 2 * kCloseRadius, 2 * kCloseRadius}, "\u00d7", 96, white,
             TextAlign::Center);
}
