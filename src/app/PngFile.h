#pragma once
#include <cstdint>
#include <string>

/// Writes RGBA rows (top row first) as a PNG; false with `error` set to the
/// reason when any of it could not be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);
