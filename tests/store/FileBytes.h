#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

/// A save file's bytes, for damaging it and for checking it was kept byte for byte.
inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
