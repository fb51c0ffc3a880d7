/*
 * Picks the text column for a language code, then the number separators that suit that column, and
 * fills values into translated patterns. A confirmed language in the save store goes before the
 * device's code, which is cut into lowercase subtags and matched by its first one. An empty column
 * means that the stored index was out of range, and the separator functions then fall back to the
 * English style.
 */
#include "vocab/TextLanguage.h"

#include "engine/Platform.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <cctype>
#include <vector>

namespace {

// Splits at '-' and '_' and lowers the case, so "zh_TW.UTF-8" and "zh-TW" both give {"zh", "tw"}.
std::vector<std::string> Subtags(std::string_view code)
{
    // Starting with one empty part keeps `front()` valid for an empty code.
    std::vector<std::string> parts(1);
    for (char c : code) {
        if (c == '-' || c == '_') {
            parts.emplace_back();
            continue;
        }
        if (c == '.' || c == '@') // POSIX locales: "zh_TW.UTF-8"
            break;
        // The cast to unsigned char is needed because `tolower` is undefined for negative values
        // other than EOF.
        parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return parts;
}

} // namespace

TextColumn DeviceTextColumn(std::string_view deviceLanguage)
{
    const std::vector<std::string> tags = Subtags(deviceLanguage);
    const std::string& primary = tags.front();
    if (primary == "ja")
        return TextColumn::Jp;
    if (primary == "en")
        return TextColumn::En;
    if (primary == "ru")
        return TextColumn::Ru;
    if (primary == "ko")
        return TextColumn::Ko;
    if (primary == "es")
        return TextColumn::Sp;
    if (primary == "ar")
        return TextColumn::Ar;
    if (primary == "pt")
        return TextColumn::Po;
    if (primary == "zh") {
        // The first subtag that settles the script wins: "zh-Hant-CN" stops at "hant" and gives
        // Cn. A bare "zh" matches nothing and ends as Other.
        for (size_t i = 1; i < tags.size(); ++i) {
            if (tags[i] == "hans" || tags[i] == "cn" || tags[i] == "sg")
                return TextColumn::Other;
            if (tags[i] == "hant" || tags[i] == "tw" || tags[i] == "hk" || tags[i] == "mo")
                return TextColumn::Cn;
        }
    }
    return TextColumn::Other;
}

std::optional<TextColumn> ChooseTextColumn(const Device& device)
{
    if (SaveStore::ReadInt(Keys::TestLan, 0) != 0) {
        const int index = SaveStore::ReadInt(Keys::Lan, 0);
        // 0 to 7 are Jp to Po, so the stored index depends on the order of the enum. Other, 8,
        // cannot be stored.
        if (index < 0 || index > 7)
            return std::nullopt;
        return static_cast<TextColumn>(index);
    }
    return DeviceTextColumn(device.Language());
}

const char* GroupSeparatorFor(std::optional<TextColumn> column)
{
    if (!column)
        return ",";
    switch (*column) {
    case TextColumn::Ru:
        return "\xC2\xA0"; // a no-break space, so a number never wraps at its groups
    case TextColumn::Sp:
    case TextColumn::Po:
        return ".";
    default:
        return ",";
    }
}

const char* DecimalSeparatorFor(std::optional<TextColumn> column)
{
    if (!column)
        return ".";
    switch (*column) {
    case TextColumn::Ru:
    case TextColumn::Sp:
    case TextColumn::Po:
        return ",";
    default:
        return ".";
    }
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only a single digit between braces is a blank; "{10}" is copied as it stands.
        const bool blank = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
                           pattern[i + 1] >= '0' && pattern[i + 1] <= '9';
        const size_t n = blank ? static_cast<size_t>(pattern[i + 1] - '0') : 0;
        if (blank && n < values.size()) {
            // The value goes straight to the output and is not scanned again, so a "{1}" inside it
            // stays as text.
            out += *(values.begin() + n);
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
