// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "platform/host/host_folder.h"
#include "platform/host/replace_file.h"

namespace vpc::host {

struct NewFile::State {
  std::string name;
  std::string temporary;
  Handle handle;
  bool renamed = false;
};

namespace {

bool Failed(std::string& error) {
  error = errno == ENOENT ? "no such folder" : std::generic_category().message(errno);
  return false;
}

}  // namespace

std::unique_ptr<NewFile> NewFile::Begin(const std::filesystem::path& name, std::string& error,
                                        std::optional<std::filesystem::perms> mode) {
  struct stat now {};
  const bool exists = ::lstat(name.c_str(), &now) == 0;
  if (!exists && errno != ENOENT) {
    Failed(error);
    return nullptr;
  }
  if (exists && S_ISDIR(now.st_mode)) {
    error = "a folder, not a file";
    return nullptr;
  }
  if (exists && !S_ISREG(now.st_mode) && !S_ISLNK(now.st_mode)) {
    error = "not a regular file (a pipe, a device or a socket), which is left alone";
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->name = name.string();
  // A dot name, which folder listings and the launcher's wildcards pass over;
  // made anew, never through a link of that name.
  std::random_device random;
  for (int attempt = 0; attempt < 16 && !state->handle.valid(); ++attempt) {
    state->temporary =
        (name.parent_path() / ("." + name.filename().string() + "." + std::to_string(random())))
            .string();
    state->handle = Handle(::open(state->temporary.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!state->handle.valid() && errno != EEXIST) break;
  }
  if (!state->handle.valid()) {
    Failed(error);
    return nullptr;
  }
  auto made = std::unique_ptr<NewFile>(new NewFile(std::move(state)));
  if (exists && S_ISREG(now.st_mode)) {
    const int fd = made->state_->handle.get();
    // The owner and group as they were; only root may give a file away, so
    // for anyone else the file is theirs, as the old one was.
    if (::fchown(fd, now.st_uid, now.st_gid) != 0 && ::geteuid() == 0) {
      Failed(error);
      return nullptr;
    }
  }
  const bool keep_mode = exists && S_ISREG(now.st_mode);
  if ((mode || keep_mode) &&
      ::fchmod(made->state_->handle.get(),
               mode ? static_cast<mode_t>(*mode) & 07777 : now.st_mode & 07777) != 0) {
    Failed(error);
    return nullptr;
  }
  return made;
}

NewFile::NewFile(std::unique_ptr<State> state) : state_(std::move(state)) {}

NewFile::~NewFile() {
  if (!state_->renamed) ::unlink(state_->temporary.c_str());
}

bool NewFile::Append(std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(state_->handle.get(), bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return Failed(error);
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

bool NewFile::Commit(std::string& error) {
  // On the disk before the name moves, so that a crash leaves one whole
  // file; some file systems report a lost write only at the close.
  if (::fsync(state_->handle.get()) != 0) return Failed(error);
  if (::close(state_->handle.Release()) != 0) return Failed(error);
  if (::rename(state_->temporary.c_str(), state_->name.c_str()) != 0) return Failed(error);
  state_->renamed = true;
  return true;
}

}  // namespace vpc::host
