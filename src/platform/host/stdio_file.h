// A C stream on a file named by a path in the host's own encoding.
#pragma once

#include <cstdio>
#include <filesystem>

namespace vpc::host {

// std::fopen(file, mode) for any name the path holds; nullptr with errno
// set when it fails.
std::FILE* OpenStdioFile(const std::filesystem::path& file, const char* mode);

}  // namespace vpc::host
