// SPDX-License-Identifier: GPL-2.0-or-later
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/host/process.h"
#include "platform/host/process_group.h"
#include "platform/host/sandbox_posix.h"

namespace vpc::host {
namespace fs = std::filesystem;

// The child leads its group, so its pid is also the group id that `terminal` gets. Destroying this
// hands the terminal back.
struct Process::Running {
  explicit Running(pid_t pid) : id(pid), terminal(pid) {}
  pid_t id;
  TerminalForeground terminal;
};

namespace {

// The file actions of one spawn, released however the spawn ends.
class FileActions {
 public:
  FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~FileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

// The attributes of one spawn: the program leads a process group of its
// own, so that what it starts in turn can be ended with it.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ok_ = posix_spawnattr_init(&attributes_) == 0;
    if (ok_) {
      // Group 0 means a new group whose id is the child's own pid; the flag is what makes the
      // spawn apply it.
      ok_ = posix_spawnattr_setpgroup(&attributes_, 0) == 0 &&
            posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP) == 0;
      // Destroyed here because the destructor skips attributes that are not ok.
      if (!ok_) posix_spawnattr_destroy(&attributes_);
    }
  }
  ~SpawnAttributes() {
    if (ok_) posix_spawnattr_destroy(&attributes_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  bool ok() const { return ok_; }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
  bool ok_ = false;
};

// The host environment with `overrides` ("NAME=value") in place of their names.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    // Whole names are compared: an override "A=2" drops the host's "A=1" but keeps "AB=1".
    const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) {
      return std::string_view(o).substr(0, o.find('=')) == name;
    });
    if (!replaced) entries.emplace_back(text);
  }
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  return entries;
}

// The array ends in the null that posix_spawn needs. It points into `strings`, which must outlive
// it and stay unchanged meanwhile.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::error_code NoMemory() {
  return std::make_error_code(std::errc::not_enough_memory);
}

}  // namespace

// Any execute bit counts here, whoever it is for, while FindOnPath asks whether this process may
// execute the file. Links are followed, and every failure of stat counts as Missing.
ProgramFile ExamineProgram(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return ProgramFile::Missing;
  if (!S_ISREG(info.st_mode)) return ProgramFile::NotAFile;
  return (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 ? ProgramFile::Executable
                                                             : ProgramFile::NotExecutable;
}

std::optional<fs::path> FindOnPath(std::string_view name) {
  const auto runnable = [](const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(file.c_str(), X_OK) == 0;
  };
  if (name.empty()) return std::nullopt;
  // A name with a slash is a path already and is not looked for in PATH.
  if (name.find('/') != std::string_view::npos) {
    if (runnable(fs::path(name))) return fs::path(name);
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // An empty entry means the current folder: "/a::/b" tries /a, then ".", then /b.
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    if (runnable(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    folders.remove_prefix(colon + 1);
  }
}

Process::Process(const ProcessStart& start, std::error_code& error) {
  error.clear();
  std::optional<ProcessStart> confined;
  if (start.sandbox) {
    std::string why;
    const std::optional<fs::path> bwrap = SandboxProgram(why);
    if (!bwrap) {
      error = std::make_error_code(std::errc::operation_not_permitted);
      return;
    }
    confined = InSandbox(start, *bwrap);
  }
  const ProcessStart& run = confined ? *confined : start;
  FileActions actions;
  SpawnAttributes attributes;
  const auto discard = [&](int fd) {
    return posix_spawn_file_actions_addopen(actions.get(), fd, "/dev/null", O_WRONLY, 0) == 0;
  };
  const auto answer = [&] {
    return posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, run.output_to.c_str(),
                                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600) == 0;
  };
  if (!actions.ok() || !attributes.ok() ||
      posix_spawn_file_actions_addchdir_np(actions.get(), run.working_folder.c_str()) != 0 ||
      (run.discard_output && !discard(STDOUT_FILENO)) || (!run.output_to.empty() && !answer()) ||
      (run.discard_errors && !discard(STDERR_FILENO))) {
    error = NoMemory();
    return;
  }
  std::vector<std::string> argv_storage = run.argv;
  std::vector<char*> argv = Pointers(argv_storage);
  std::vector<std::string> env_storage = ChildEnvironment(run.environment);
  std::vector<char*> env = Pointers(env_storage);

  pid_t pid = 0;
  if (const int e = posix_spawn(&pid, run.executable.c_str(), actions.get(), attributes.get(),
                                argv.data(), env.data());
      e != 0) {
    error = {e, std::generic_category()};
    return;
  }
  running_ = std::make_unique<Running>(pid);
}

Process::~Process() {
  if (!running_) return;
  // Kept apart, as the reset destroys the Running that holds it.
  const pid_t id = running_->id;
  // The terminal comes back before the group ends.
  running_.reset();
  EndProcessGroup(id, kGraceBeforeKill);
}

// Reaps the child if it has ended. Other members of its group are left running, and the destructor
// then has nothing to end.
bool Process::Ended(int& exit_code) {
  if (!running_) return true;
  const pid_t id = running_->id;
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(id, &status, WNOHANG);
    if (r == id) break;
    // Zero means the child still exists; one that is merely stopped counts as running too.
    if (r == 0) return false;
    if (errno != EINTR) {
      // Nothing left to wait for (it was reaped elsewhere).
      status = 0;
      break;
    }
  }
  running_.reset();
  if (WIFEXITED(status)) {
    exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // As shells report it: a child killed by SIGKILL (9) gives 137.
    exit_code = 128 + WTERMSIG(status);
  } else {
    exit_code = 0;
  }
  return true;
}

}  // namespace vpc::host
