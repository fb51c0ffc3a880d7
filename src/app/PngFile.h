#pragma once
#include <cstdint>
#include <string>

/// Writes RGBA rows (top row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);
