#pragma once
#include <string>

/// "N0": digits grouped by thousands with the active separator, no decimals.
std::string FormatN0(long long value);
/// "f0": no grouping, no decimals.
std::string FormatF0(long long value);

/// The group separator "N0" uses; follows the active language ("," by default).
void SetGroupSeparator(std::string separator);
const std::string& GroupSeparator();
