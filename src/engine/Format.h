#pragma once
#include <cstddef>
#include <string>
#include <string_view>

/// "N0": digits grouped by thousands with the active separator, no decimals.
std::string FormatN0(long long value);
/// "f0": no grouping, no decimals.
std::string FormatF0(long long value);

/// The group separator "N0" uses; follows the active language ("," by default).
void SetGroupSeparator(std::string separator);
const std::string& GroupSeparator();

/// `value` fit to be echoed in an error line: bytes that are not UTF-8 and
/// control characters as \xNN, cut to at most `limit` characters ("..." at
/// the end of a cut one).
std::string Echoed(std::string_view value, size_t limit = 80);

/// `s` as a JSON string literal, quotes included.
std::string JsonString(std::string_view s);
