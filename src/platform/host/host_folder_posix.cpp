// SPDX-License-Identifier: GPL-2.0-or-later
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/host/host_folder.h"

namespace vpc::host {
namespace {

// Returned before the local handles are destroyed, so closing them can't replace the errno
// reported here.
std::error_code LastError() {
  return {errno, std::system_category()};
}

std::error_code Denied() {
  return std::make_error_code(std::errc::permission_denied);
}

Entry EntryOf(const struct stat& st) {
  Entry entry;
  // Link can come only from StatEntry, which asks about the name without following it; an open
  // handle is described as the object it opened.
  entry.kind = S_ISREG(st.st_mode)   ? Kind::File
               : S_ISDIR(st.st_mode) ? Kind::Folder
               : S_ISLNK(st.st_mode) ? Kind::Link
                                     : Kind::Other;
  entry.read_only = (st.st_mode & S_IWUSR) == 0;
  entry.size = static_cast<uint64_t>(st.st_size);
  entry.device = static_cast<uint64_t>(st.st_dev);
  entry.inode = static_cast<uint64_t>(st.st_ino);
  entry.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  entry.changed_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return entry;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

Handle::~Handle() {
  if (valid()) ::close(static_cast<int>(value_));
}

// The source is left with no handle, so the descriptor is closed once, by its last owner.
Handle::Handle(Handle&& other) noexcept : value_(std::exchange(other.value_, kNoHandle)) {}

Handle& Handle::operator=(Handle&& other) noexcept {
  // Without this check, a move onto itself would close the descriptor and then keep its number,
  // which another open may reuse.
  if (this != &other) {
    if (valid()) ::close(static_cast<int>(value_));
    value_ = std::exchange(other.value_, kNoHandle);
  }
  return *this;
}

// The destructor closes nothing after this; whoever takes the value must close it.
NativeHandle Handle::Release() {
  return std::exchange(value_, kNoHandle);
}

std::error_code Folder::Open(const std::filesystem::path& path, Folder& out) {
  // O_DIRECTORY makes anything but a folder fail at the open. Links are followed here, unlike in
  // OpenFolder.
  Handle handle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!handle.valid()) return LastError();
  out = Folder(std::move(handle));
  return {};
}

std::string Folder::NameOf(const std::filesystem::path& part) {
  return part.string();
}

std::error_code Folder::Duplicate(Folder& out) const {
  // The 0 asks for the lowest free descriptor number. A plain dup would lose close-on-exec, and
  // started programs would inherit the copy.
  Handle handle(::fcntl(handle_.get(), F_DUPFD_CLOEXEC, 0));
  if (!handle.valid()) return LastError();
  out = Folder(std::move(handle));
  return {};
}

Entry Folder::Stat() const {
  struct stat st {};
  // A failure gives the default entry: kind Missing, with zero size and times.
  if (::fstat(handle_.get(), &st) != 0) return {};
  return EntryOf(st);
}

Entry Folder::StatEntry(const std::string& name) const {
  struct stat st {};
  if (::fstatat(handle_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return EntryOf(st);
}

std::error_code Folder::OpenFolder(const std::string& name, Folder& out) const {
  Handle handle(
      ::openat(handle_.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!handle.valid()) return LastError();
  out = Folder(std::move(handle));
  return {};
}

std::error_code Folder::ReadLink(const std::string& name, std::string& target) const {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(handle_.get(), name.c_str(), buffer.data(), buffer.size());
    if (n < 0) return LastError();
    // readlinkat cuts a long target without saying so, so only a result shorter than the buffer is
    // surely whole. A 256-byte target fills the first buffer and is read again with 512.
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      target = std::move(buffer);
      return {};
    }
    // The buffer doubles from 256 up to 65536 bytes; a target that fills even that is refused.
    if (buffer.size() >= 65536) return std::make_error_code(std::errc::filename_too_long);
    buffer.resize(buffer.size() * 2);
  }
}

std::error_code Folder::List(std::vector<std::string>& names) const {
  names.clear();
  // The listing reads through a handle of its own, from the start.
  Handle own(::openat(handle_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!own.valid()) return LastError();
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(own.get()));
  if (!dir) return LastError();
  // On success fdopendir takes the descriptor over and closedir closes it, so the handle must let
  // go or it would be closed twice. On failure the handle still closes it.
  own.Release();
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call, since the code in between may set it.
    errno = 0;
  }
  return errno != 0 ? LastError() : std::error_code();
}

std::error_code Folder::OpenFile(const std::string& name, Access access, bool create, Handle& out,
                                 Entry* opened) const {
  int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  if (create) flags |= O_CREAT | O_TRUNC;
  // Without waiting: a pipe would block in open until another process opens
  // its other end.
  Handle handle(
      ::openat(handle_.get(), name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  // Opening a pipe for writing without waiting fails with ENXIO when no process reads it; it gets
  // the same refusal as other files that are not regular.
  if (!handle.valid()) return errno == ENXIO ? Denied() : LastError();
  struct stat st {};
  if (::fstat(handle.get(), &st) != 0) return LastError();
  // Checks the file actually opened, not the name, so swapping the name meanwhile changes nothing.
  if (!S_ISREG(st.st_mode)) return Denied();
  // O_NONBLOCK is the only status flag the open set.
  if (::fcntl(handle.get(), F_SETFL, 0) != 0) return LastError();
  // Both results are written only once every check has passed. With `create` the size is already
  // 0, as the open emptied the file.
  if (opened != nullptr) *opened = EntryOf(st);
  out = std::move(handle);
  return {};
}

std::error_code Folder::MakeFolder(const std::string& name) const {
  // The process's umask takes permissions away from 0777: with 022 the folder gets 0755. An
  // existing name fails.
  return ::mkdirat(handle_.get(), name.c_str(), 0777) == 0 ? std::error_code() : LastError();
}

std::error_code Folder::RemoveFolder(const std::string& name) const {
  // Removes only an empty folder; one that still has entries fails and stays.
  return ::unlinkat(handle_.get(), name.c_str(), AT_REMOVEDIR) == 0 ? std::error_code()
                                                                    : LastError();
}

std::error_code Folder::RemoveFile(const std::string& name) const {
  // A link is removed itself, not its target. A file still open elsewhere loses its name but stays
  // usable through its handles.
  return ::unlinkat(handle_.get(), name.c_str(), 0) == 0 ? std::error_code() : LastError();
}

}  // namespace vpc::host
