#include "engine/Format.h"

namespace {
std::string groupSeparator = ",";
}

void SetGroupSeparator(std::string separator)
{
    groupSeparator = std::move(separator);
}
const std::string& GroupSeparator()
{
    return groupSeparator;
}

std::string FormatF0(long long value)
{
    return std::to_string(value);
}

std::string FormatN0(long long value)
{
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    int lead = static_cast<int>(digits.size()) % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (static_cast<int>(i) - lead) % 3 == 0)
            out += groupSeparator;
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}
