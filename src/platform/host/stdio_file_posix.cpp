/*
 * Opens the path with plain fopen, since a POSIX path already holds narrow characters.
 */
#include "platform/host/stdio_file.h"

namespace vpc::host {

std::FILE* OpenStdioFile(const std::filesystem::path& file, const char* mode) {
  return std::fopen(file.c_str(), mode);
}

}  // namespace vpc::host
