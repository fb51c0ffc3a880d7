#pragma once
// Reading the interface dump's rectangles: four numbers, canvas units from the
// top-left, y downwards.
#include <array>
#include <regex>
#include <sstream>
#include <string>

using Box = std::array<float, 4>; ///< x, y, w, h

constexpr float kDumpSlack = 0.05f; ///< the dump rounds to a tenth

inline Box Numbers(const std::string& list)
{
    Box b{-1, -1, -1, -1};
    std::istringstream in(list);
    char comma;
    in >> b[0] >> comma >> b[1] >> comma >> b[2] >> comma >> b[3];
    return b;
}

/// A top-level field of the dump ("insets", "safe") as four numbers.
inline Box Field(const std::string& out, const std::string& key)
{
    std::smatch m;
    return std::regex_search(out, m, std::regex("\"" + key + "\":\\[([^\\]]*)\\]")) ? Numbers(m[1].str()) : Box{};
}

inline bool Inside(const Box& inner, const Box& outer)
{
    return inner[0] >= outer[0] - kDumpSlack && inner[1] >= outer[1] - kDumpSlack &&
           inner[0] + inner[2] <= outer[0] + outer[2] + kDumpSlack &&
           inner[1] + inner[3] <= outer[1] + outer[3] + kDumpSlack;
}
