#pragma once
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class Device;

/// The nine text columns, in the order of the language table; `Other` serves
/// device languages the game does not offer.
enum class TextColumn
{
    Jp,
    En,
    Ru,
    Cn,
    Ko,
    Sp,
    Ar,
    Po,
    Other
};
inline constexpr int kTextColumns = 9;

/// One text written in each of the nine columns.
using NineTexts = std::array<std::string, kTextColumns>;

inline const std::string& TextFor(const NineTexts& texts, TextColumn column)
{
    return texts[static_cast<size_t>(column)];
}

/// The column a device language selects. Codes as `Device::Language` gives
/// them ("ja", "pt-BR", "zh-Hant-TW" ...); Chinese counts as Traditional only
/// with a Hant script or a TW, HK or MO region.
TextColumn DeviceTextColumn(std::string_view deviceLanguage);

/// The rule every translated label follows: the confirmed language once the
/// player chose one ("TestLan" not 0, index "Lan"), else the device's.
/// Empty when the stored index is outside 0-7: the label keeps its text.
std::optional<TextColumn> ChooseTextColumn(const Device& device);

/// The "N0" group separator of a text language: "," unless the language
/// groups its thousands otherwise; "," when no language could be chosen.
const char* GroupSeparatorFor(std::optional<TextColumn> column);

/// The decimal separator of a text language: "," where the language writes
/// 3,2 rather than 3.2.
const char* DecimalSeparatorFor(std::optional<TextColumn> column);

/// A translated pattern with its blanks filled: "{0}" takes the first value,
/// "{1}" the second, and so on; a blank without a value stays as it is.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);
