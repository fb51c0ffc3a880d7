#pragma once
#include "engine/Math.h"

class Device;
class Engine;
class OfflineAdvertising;
class UiRenderer;

/// The rewarded video as a player sees it while the offline provider plays
/// one: a card over the whole canvas with a countdown, a progress bar and a
/// close control. While it shows, only that control answers a tap.
class VideoCard
{
public:
    /// Where the card's parts go inside a safe area (canvas units from the bottom-left).
    struct Places
    {
        Rect screen, title, hint, bar;
        Rect ring;  ///< the countdown's circle, as its square
        Rect cross; ///< the close control's circle, as its square
        Rect touch; ///< where a tap meets the close control: a finger is wider than the cross
    };
    static Places PlacesIn(const Rect& safe);

    explicit VideoCard(OfflineAdvertising& ads) : ads_(ads) {}

    bool showing() const;
    /// Draws the card in canvas units, between the UI renderer's Begin and End.
    void Draw(UiRenderer& ui, const Engine& engine, const Device& device) const;
    /// A tap at canvas point `x`, `y`: on the close control it ends the video early.
    void Tap(float x, float y);
    /// Ends the video early, as its close control does.
    void Close();

private:
    OfflineAdvertising& ads_;
    /// The safe area in canvas units as last drawn: taps meet the cross where it showed.
    mutable Rect safe_{0, 0, 1080, 1920};
};
