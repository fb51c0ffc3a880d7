/*
 * Checks device settings given as text and works out the values derived from them. The two text
 * checkers return an empty string for good input and otherwise a message quoting what was wrong.
 * The other functions compute the safe area from insets and the day of the month.
 */
#include "engine/DeviceOptions.h"
#include "engine/Format.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <vector>

std::string CheckLanguageCode(std::string_view code)
{
    if (code.empty())
        return "empty language code";
    // A POSIX locale's character set and modifier say nothing of the language: "zh_TW.UTF-8".
    code = code.substr(0, code.find_first_of(".@"));
    std::vector<std::string_view> tags;
    size_t start = 0;
    // Runs one step past the end so that the last tag is closed too: "zh_TW" gives "zh" and "TW".
    // An empty code still yields one empty tag, which is refused below, so front() has an element.
    for (size_t i = 0; i <= code.size(); ++i)
        if (i == code.size() || code[i] == '-' || code[i] == '_') {
            tags.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    for (std::string_view tag : tags) {
        if (tag.empty() || tag.size() > 8)
            return "'" + Echoed(code) + "' is not a locale code (like ja, pt-BR or zh-Hant-TW)";
        // The cast matters because isalnum is undefined for negative char values.
        for (char c : tag)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                return "'" + Echoed(code) + "' is not a locale code (like ja, pt-BR or zh-Hant-TW)";
    }
    const std::string_view primary = tags.front();
    if (primary.size() < 2 || primary.size() > 3)
        return "'" + Echoed(code) + "' does not start with a two- or three-letter language";
    for (char c : primary)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return "'" + Echoed(code) + "' does not start with a two- or three-letter language";
    return {};
}

std::string ParseInsets(std::string_view text, Insets& insets)
{
    int values[4] = {};
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth number takes all the remaining text, so in "1,2,3,4,5" it is "4,5", where
        // parsing stops at the comma and the input is refused.
        const size_t comma = i < 3 ? text.find(',', pos) : text.size();
        if (comma == std::string_view::npos)
            return "expected L,T,R,B (four whole pixel counts), got '" + Echoed(text) + "'";
        const std::string_view part = text.substr(pos, comma - pos);
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        if (part.empty() || ec != std::errc{} || end != part.data() + part.size() || values[i] < 0 || values[i] > 4096)
            return "expected L,T,R,B with each from 0 to 4096 pixels, got '" + Echoed(text) + "'";
        pos = comma + 1;
    }
    // Written only after all four parts pass, so a failed parse leaves the caller's insets
    // unchanged.
    insets = {values[0], values[1], values[2], values[3]};
    return {};
}

Rect SafeAreaWithin(int width, int height, const Insets& insets)
{
    const int w = width - insets.left - insets.right;
    const int h = height - insets.top - insets.bottom;
    if (w <= 0 || h <= 0)
        return {};
    // The origin is the bottom-left corner, hence the bottom inset as y. A 1000 x 500 screen with
    // 40 left and 20 bottom gives 40, 20, 960, 480.
    return {static_cast<float>(insets.left), static_cast<float>(insets.bottom), static_cast<float>(w),
            static_cast<float>(h)};
}

int DayOfMonth(const DeviceOverrides& overrides)
{
    if (overrides.day > 0)
        return overrides.day;
    // In the browser the C library's local time is the page's.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}
