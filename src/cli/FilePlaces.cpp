#include "cli/FilePlaces.h"

#include "engine/Format.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace opt {

namespace {

std::string Quoted(const std::string& path)
{
    return "'" + Echoed(path) + "'";
}

/// The same file: one inode when both exist, else one path once links and dots are resolved.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa
    {
    }, sb{};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

} // namespace

std::string CheckFilePlace(const std::string& path)
{
    struct stat info
    {
    };
    // stat, not open: looking cannot block, whatever sits there.
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return Quoted(path) + " is a folder, not a file";
        if (!S_ISREG(info.st_mode))
            return Quoted(path) + " is not a regular file";
        return "";
    }
    if (errno == ENOTDIR)
        return "a part of the path " + Quoted(path) + " is not a folder";
    if (errno != ENOENT)
        return Quoted(path) + ": " + std::strerror(errno);
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return "the folder of " + Quoted(path) + " does not exist";
    return "";
}

CLI::Validator FilePlace()
{
    return CLI::Validator([](std::string& text) -> std::string { return CheckFilePlace(text); },
                          "a file, or a new one in a folder that exists");
}

std::string CheckOutputPlace(const std::string& path, const std::string& save,
                             const std::vector<std::pair<std::string, std::string>>& others)
{
    if (std::string problem = CheckFilePlace(path); !problem.empty())
        return problem;
    if (!save.empty()) {
        if (SameFile(path, save))
            return Quoted(path) + " is the save; write it elsewhere";
        // SQLite names its companions after the path it was given and after the resolved one.
        std::error_code ec;
        const std::string resolved = fs::weakly_canonical(save, ec).string();
        for (const std::string& base : {save, resolved})
            for (const char* suffix : {"-wal", "-shm", "-journal", ".bak", ".lock", ".restored"})
                if (!base.empty() && SameFile(path, base + suffix))
                    return Quoted(path) + " is the save's " + suffix + " file; write it elsewhere";
    }
    for (const auto& [option, other] : others)
        if (!other.empty() && SameFile(path, other))
            return Quoted(path) + " is also the " + option + " file; write it elsewhere";
    return "";
}

} // namespace opt
