#pragma once
#include "engine/Math.h"

#include <string>
#include <string_view>

/// Cut-out insets of a screen's edges, in pixels.
struct Insets
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

/// Device facts a command line sets in place of the platform's own.
struct DeviceOverrides
{
    std::string language; ///< empty: the system's preferred locale
    bool offline = false;
    int day = 0; ///< 0: the local date's day of the month
    bool emulateCutOuts = false;
    Insets insets;
};

/// Empty when `code` is a locale code ("ja", "pt-BR", "zh-Hant-TW", "zh_TW"),
/// else what is wrong with it.
std::string CheckLanguageCode(std::string_view code);
/// "L,T,R,B" in whole pixels, each 0 to 4096. Empty when good, else what is wrong.
std::string ParseInsets(std::string_view text, Insets& insets);
/// The safe area of a screen of `width` x `height` pixels with the insets, from
/// the bottom-left corner; all zero when the insets leave nothing.
Rect SafeAreaWithin(int width, int height, const Insets& insets);
/// The overridden day when one is set, else the local date's day of the month.
int DayOfMonth(const DeviceOverrides& overrides);
