#pragma once
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

/// The runner's exit code and its stdout and stderr together.
struct SimResult
{
    int code;
    std::string out;
};

/// Runs the runner with `args`, after the shell commands `before` (limits, traps).
inline SimResult RunSim(const std::string& args, const std::string& before = "")
{
    std::string command = before + std::string(BRICKFIELD_SIM_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, ""};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

/// A folder of its own, removed with everything in it.
struct SimTempDir
{
    std::filesystem::path path;
    SimTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brickfield-sim-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~SimTempDir() { std::filesystem::remove_all(path); }
};
