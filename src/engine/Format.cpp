#include "engine/Format.h"

#include <cstdio>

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

std::string Echoed(std::string_view value, size_t limit)
{
    // Each shown piece is one UTF-8 character (width 1) or one byte as \xNN (width 4). One pass: the text
    // is built whole, remembering where a cut would leave room for the "...".
    std::string out;
    size_t width = 0;
    size_t cutAt = 0;
    for (size_t i = 0; i < value.size();) {
        const auto lead = static_cast<unsigned char>(value[i]);
        size_t length = lead < 0x80                    ? 1
                        : lead >= 0xC2 && lead <= 0xDF ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
        if (length > 1 && i + length <= value.size()) {
            for (size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(value[i + k]) & 0xC0) != 0x80)
                    length = 0;
            // Overlong forms and UTF-16 halves are not UTF-8 either.
            const auto second = length > 1 ? static_cast<unsigned char>(value[i + 1]) : 0;
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
                (lead == 0xF4 && second > 0x8F))
                length = 0;
        } else if (length > 1) {
            length = 0;
        }
        if (length == 1 && (lead < 0x20 || lead == 0x7F))
            length = 0;
        if (length == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", lead);
            out += hex;
            width += 4;
            ++i;
        } else {
            out.append(value.substr(i, length));
            width += 1;
            i += length;
        }
        if (width > limit)
            return out.substr(0, cutAt) + "...";
        if (width + 3 <= limit)
            cutAt = out.size();
    }
    return out;
}

std::string JsonString(std::string_view s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
