#include "platform/host/stdio_file.h"
#include "platform/host/wide_text_win.h"

namespace vpc::host {

// Windows' fopen takes ANSI names; the wide one takes every name.
std::FILE* OpenStdioFile(const std::filesystem::path& file, const char* mode) {
  return _wfopen(file.c_str(), WideFromUtf8(mode).c_str());
}

}  // namespace vpc::host
