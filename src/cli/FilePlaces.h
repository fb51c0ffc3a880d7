#pragma once
// Where a file option may point. Inputs and outputs alike name a regular file
// or a new name in a folder that exists (never a pipe, device or folder, and
// no folders made on the way); an output never lands on the save, on a file
// kept beside it, or on an input of the same run.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace opt {

/// Empty when `path` is a regular file, or a name not yet taken (a link to
/// nothing counts) in a folder that exists; else what is wrong, in one line.
std::string CheckFilePlace(const std::string& path);

/// CheckFilePlace as an option's check.
CLI::Validator FilePlace();

/// Empty when an output may be written at `path`: CheckFilePlace holds, and
/// it is not `save` nor the files beside it (-wal, -shm, -journal, .bak), nor
/// one of `inputs` (option name, path) or another output.
std::string CheckOutputPlace(const std::string& path, const std::string& save,
                             const std::vector<std::pair<std::string, std::string>>& others);

} // namespace opt
