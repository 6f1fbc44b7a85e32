// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/host/host_file.h"
#include "platform/host/host_folder.h"

namespace vpc::host {
namespace {

std::string Reason(int error) {
  switch (error) {
    case ENOENT:
      return "no such file";
    case EISDIR:
      return "a folder, not a file";
    default:
      return std::generic_category().message(error);
  }
}

// Reads errno, so it has to come straight after the failed call. It returns false for the caller
// to pass on.
bool Failed(std::string& error) {
  error = Reason(errno);
  return false;
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& file, size_t max_bytes, std::string& contents,
                   std::string& error) {
  contents.clear();
  Handle in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return Failed(error);
  struct stat status {};
  if (::fstat(in.get(), &status) != 0) return Failed(error);
  // Opening a folder for reading succeeds on POSIX, so it is told apart here, in the same words as
  // EISDIR.
  if (S_ISDIR(status.st_mode)) {
    error = Reason(EISDIR);
    return false;
  }
  // A pipe tells no size: read in pieces until it ends or passes the limit.
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
    // A signal arrived before any byte was read; nothing is lost by reading again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(error);
    if (got == 0) return true;
    // Checked before appending, so the contents never pass the limit: with a limit of 10, 10 bytes
    // are accepted and an 11th fails the whole read.
    if (contents.size() + static_cast<size_t>(got) > max_bytes) {
      error = "longer than " + std::to_string(max_bytes) + " bytes";
      contents.clear();
      return false;
    }
    contents.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace vpc::host
