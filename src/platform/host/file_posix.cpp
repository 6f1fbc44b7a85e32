// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/host/file.h"

namespace vpc::host {
namespace {

// Carries out the file operations with POSIX calls on the descriptor in `handle_`. Read, Write and
// Seek share the position the host keeps for it, so their order matters. Failures come back as
// errno in the system category, which IsDiskFull relies on; errno must be picked up before another
// call can change it.
std::error_code LastError() {
  return {errno, std::system_category()};
}

}  // namespace

Entry File::Stat() const {
  struct stat st {};
  Entry entry;
  // A failed fstat gives a default Entry; no error is reported.
  if (::fstat(handle_.get(), &st) != 0) return entry;
  entry.kind = S_ISREG(st.st_mode) ? Kind::File : S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
  // Looks at the owner's write bit only, not at whether this process may write.
  entry.read_only = (st.st_mode & S_IWUSR) == 0;
  entry.size = static_cast<uint64_t>(st.st_size);
  entry.device = static_cast<uint64_t>(st.st_dev);
  entry.inode = static_cast<uint64_t>(st.st_ino);
  return entry;
}

std::error_code File::Read(void* out, uint32_t count, uint32_t& got) {
  got = 0;
  auto* bytes = static_cast<uint8_t*>(out);
  while (got < count) {
    const ssize_t n = ::read(handle_.get(), bytes + got, count - got);
    if (n < 0) {
      // A signal came before any byte moved, so the same read is tried again.
      if (errno == EINTR) continue;
      return LastError();
    }
    // The end of the file is no error: the caller sees it as `got` below `count`.
    if (n == 0) break;
    got += static_cast<uint32_t>(n);
  }
  return {};
}

std::error_code File::Write(const void* in, uint32_t count, uint32_t& written) {
  written = 0;
  const auto* bytes = static_cast<const uint8_t*>(in);
  while (written < count) {
    const ssize_t n = ::write(handle_.get(), bytes + written, count - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    // The host may take only part of the bytes; the next round goes on from there.
    written += static_cast<uint32_t>(n);
  }
  return {};
}

std::error_code File::Seek(uint64_t offset) {
  if (::lseek(handle_.get(), static_cast<off_t>(offset), SEEK_SET) < 0) return LastError();
  return {};
}

std::error_code File::Truncate(uint64_t size) {
  if (::ftruncate(handle_.get(), static_cast<off_t>(size)) != 0) return LastError();
  return {};
}

bool File::HasRoomFor(uint64_t bytes) const {
  struct statvfs info {};
  if (::fstatvfs(handle_.get(), &info) != 0) return false;
  // f_bavail leaves out blocks kept for the superuser. It counts units of f_frsize and is widened
  // before the product: 1,000 units of 4,096 bytes are 4,096,000.
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize >= bytes;
}

std::error_code File::Close() {
  if (!handle_.valid()) return std::make_error_code(std::errc::bad_file_descriptor);
  // The descriptor leaves `handle_` before the close, so a failed close is not repeated by the
  // destructor.
  if (::close(handle_.Release()) != 0) return LastError();
  return {};
}

bool IsDiskFull(const std::error_code& error) {
  return error.category() == std::system_category() &&
         (error.value() == ENOSPC || error.value() == EDQUOT);
}

}  // namespace vpc::host
