#pragma once
// Checks for the command-line options of both binaries. Each one refuses a
// bad value with a single line that names the bounds, and states the bounds
// in --help; numbers are read in full (no "5x", no NaN, no overflow).
#include "engine/DeviceOptions.h"
#include "engine/Format.h"
#include "store/Keys.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace opt {

/// The longest run either binary makes: a day of frames at 60 a second.
inline constexpr long long kMaxFrames = 24LL * 3600 * 60;
inline constexpr long long kMaxSeed = std::numeric_limits<int64_t>::max();

/// `text` as a whole number from lo to hi, written in full; nullopt otherwise.
inline std::optional<long long> ParseWhole(std::string_view text, long long lo, long long hi)
{
    long long v = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [stop, ec] = std::from_chars(begin, end, v);
    if (begin == end || ec != std::errc{} || stop != end || v < lo || v > hi)
        return std::nullopt;
    return v;
}

/// `text` as a finite number from lo to hi; nullopt otherwise (NaN, infinities, "5x").
inline std::optional<double> ParseNumber(std::string_view text, double lo, double hi)
{
    std::string s(text);
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])))
        return std::nullopt;
    char* stop = nullptr;
    double v = std::strtod(s.c_str(), &stop);
    if (stop != s.c_str() + s.size() || !std::isfinite(v) || v < lo || v > hi)
        return std::nullopt;
    return v;
}

/// A parser's error line as it may be shown: each word or quoted value (what
/// it echoes) cut to 80 characters, invalid bytes escaped.
inline std::string ShownError(std::string_view message)
{
    std::string out;
    size_t start = 0;
    while (start <= message.size()) {
        size_t stop = message.find_first_of(" '", start);
        if (stop == std::string_view::npos)
            stop = message.size();
        out += Echoed(message.substr(start, stop - start));
        if (stop < message.size())
            out += message[stop];
        start = stop + 1;
    }
    return out;
}

inline std::string Bound(long long v)
{
    return std::to_string(v);
}

inline std::string Bound(double v)
{
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

/// A whole number from lo to hi.
inline CLI::Validator Whole(long long lo, long long hi)
{
    const std::string range = Bound(lo) + " to " + Bound(hi);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            return ParseWhole(text, lo, hi) ? ""
                                            : "expected a whole number from " + range + ", got '" + Echoed(text) + "'";
        },
        "from " + range);
}

/// A finite number from lo to hi.
inline CLI::Validator Number(double lo, double hi)
{
    const std::string range = Bound(lo) + " to " + Bound(hi);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            return ParseNumber(text, lo, hi) ? "" : "expected a number from " + range + ", got '" + Echoed(text) + "'";
        },
        "from " + range);
}

/// Anything but an empty text.
inline CLI::Validator NonEmpty()
{
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                          "not empty");
}

/// KEY=VALUE for a key the game stores, with the value in that key's range.
/// Returns the pair, or sets `error` to one line.
inline std::optional<std::pair<std::string, int>> ParseStoreSet(const std::string& text, std::string& error)
{
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "expected KEY=VALUE, got '" + Echoed(text) + "'";
        return std::nullopt;
    }
    const std::string key = text.substr(0, eq);
    const Keys::ValueRange* range = Keys::RangeOf(key);
    if (!range) {
        error = "'" + Echoed(key) + "' is not a key the game stores";
        return std::nullopt;
    }
    auto value = ParseWhole(std::string_view(text).substr(eq + 1), range->lo, range->hi);
    if (!value) {
        error = key + " takes a whole number from " + Bound(static_cast<long long>(range->lo)) + " to " +
                Bound(static_cast<long long>(range->hi)) + ", got '" + Echoed(text.substr(eq + 1)) + "'";
        return std::nullopt;
    }
    return std::pair{key, static_cast<int>(*value)};
}

/// NAME@FRAME with a frame from 1 to kMaxFrames; sets `error` otherwise.
inline std::optional<std::pair<std::string, long>> ParsePress(const std::string& text, std::string& error)
{
    const size_t at = text.rfind('@');
    std::optional<long long> frame;
    if (at != std::string::npos && at > 0)
        frame = ParseWhole(std::string_view(text).substr(at + 1), 1, kMaxFrames);
    if (!frame) {
        error = "expected NAME@FRAME with FRAME from 1 to " + Bound(kMaxFrames) + ", got '" + Echoed(text) + "'";
        return std::nullopt;
    }
    return std::pair{text.substr(0, at), static_cast<long>(*frame)};
}

/// WxH in pixels, each side within its bounds; sets `error` otherwise.
inline std::optional<std::pair<int, int>> ParseSize(const std::string& text, int minW, int minH, int max,
                                                    std::string& error)
{
    const size_t x = text.find_first_of("xX");
    std::optional<long long> w, h;
    if (x != std::string::npos) {
        w = ParseWhole(std::string_view(text).substr(0, x), minW, max);
        h = ParseWhole(std::string_view(text).substr(x + 1), minH, max);
    }
    if (!w || !h) {
        error = "expected WxH with W from " + Bound(static_cast<long long>(minW)) + " and H from " +
                Bound(static_cast<long long>(minH)) + " up to " + Bound(static_cast<long long>(max)) + ", got '" +
                Echoed(text) + "'";
        return std::nullopt;
    }
    return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

/// A device language as a locale code: ja, en, ru, zh-TW, ko, es, ar, pt, or
/// any other (fr, de-AT ...), whose labels show the texts for other languages.
inline CLI::Validator LanguageCode()
{
    return CLI::Validator([](std::string& text) -> std::string { return CheckLanguageCode(text); },
                          "a locale code: ja en ru zh-TW ko es ar pt, or another");
}

/// A day of the month, 1 to 31.
inline CLI::Validator DayOfMonth()
{
    return Whole(1, 31);
}

/// L,T,R,B cut-out insets in pixels.
inline CLI::Validator SafeAreaInsets()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            Insets insets;
            return ParseInsets(text, insets);
        },
        "L,T,R,B pixels");
}

} // namespace opt
