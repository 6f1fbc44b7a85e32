/*
 * Decides how a program is started on the host and runs it to its end. PlanLaunch tells a DOS
 * program, which gets a command line for the configured runner, from a host executable, which is
 * run directly; both end up as a HostLaunch. RunAndWait spawns that launch in its own process
 * group and polls until it ends, calling back to the owner between polls. The launch has to
 * outlive the run, because it owns the scratch folder with the runner's configuration.
 */
#include "platform/dos_exec.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/cp866.h"
#include "platform/host/process_group.h"

namespace vpc {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);
// How long a program cut short has to end after SIGTERM before SIGKILL.
constexpr auto kGraceBeforeKill = std::chrono::milliseconds(1500);

DosError SpawnError(int error) {
  switch (error) {
    case ENOENT:
      return DosError::FileNotFound;
    case ENOTDIR:
      return DosError::PathNotFound;
    case ENOMEM:
    case EAGAIN:
      return DosError::InsufficientMemory;
    default:  // EACCES, ENOEXEC, EPERM, ...: the file cannot be run
      return DosError::AccessDenied;
  }
}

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
      // Group 0 means that the child's own pid becomes its group id, so the one pid that
      // posix_spawn gives back also names the group that Child ends.
      ok_ = posix_spawnattr_setpgroup(&attributes_, 0) == 0 &&
            posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP) == 0;
      // With ok_ false the destructor skips the destroy, so a failure after a good init has to
      // release the attributes here.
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

// A started child that is not reaped yet; one left behind when the wait is
// cut short (a signal, the tick limit, the window closed) is ended with its
// whole process group, and reaped.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    // Poll sets pid_ to 0 once the child is reaped, so a normal end signals nothing here; the host
    // may already have given the old number to another process.
    if (pid_ > 0) host::EndProcessGroup(pid_, kGraceBeforeKill);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The wait status once the child has ended, without blocking.
  bool Poll(int& status) {
    for (;;) {
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = 0;
        return true;
      }
      if (r == 0) return false;
      if (errno != EINTR) {
        // Nothing left to wait for (it was reaped elsewhere).
        pid_ = 0;
        status = 0;
        return true;
      }
    }
  }

 private:
  pid_t pid_;
};

}  // namespace

// Splits a tail at blanks, with double quotes grouping and a backslash escaping a quote. The tail
// A "B C" D\"E gives the three arguments A, B C and D"E. A quote left open runs to the end of the
// tail.
std::vector<std::string> SplitCommandTail(std::string_view tail) {
  if (const size_t cr = tail.find('\r'); cr != std::string_view::npos) tail = tail.substr(0, cr);
  std::vector<std::string> args;
  size_t i = 0;
  for (;;) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t'))
      ++i;
    if (i == tail.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < tail.size()) {
      const char c = tail[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      // Backslashes are special just before a quote: two and a quote give one backslash and the
      // quote groups, three and a quote give one backslash and a literal quote. In C:\GAMES the
      // backslash stays as it is.
      if (c == '\\') {
        size_t backslashes = 0;
        while (i < tail.size() && tail[i] == '\\')
          ++backslashes, ++i;
        if (i < tail.size() && tail[i] == '"') {
          arg.append(backslashes / 2, '\\');
          if (backslashes % 2 == 1) {
            arg.push_back('"');
            ++i;
          }
          // An even count leaves the quote to group, below.
        } else {
          arg.append(backslashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        quoted = !quoted;
      } else {
        arg.push_back(c);
      }
      ++i;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

namespace {

// The program as DOS names it, for the one line that says why it did not start.
std::string DosName(const DosStart& dos) {
  std::string name = std::string(1, dos.program_drive) + ":";
  for (const std::string& part : dos.program)
    name += "\\" + part;
  return name;
}

// The DOS program learns nothing but AccessDenied; the reason goes to the error stream. Returning
// the code lets callers report and leave in one statement.
DosError CannotStart(const DosStart& dos, const std::string& why) {
  std::cerr << "vkstrt: cannot start " << DosName(dos) << ": " << why << std::endl;
  return DosError::AccessDenied;
}

DosError PlanDosLaunch(const DosStart& dos, const DosRunnerSetting& runner, HostLaunch& launch) {
  // The setting is split like a command tail, so it may hold options after the runner's name, and
  // a path with blanks needs quotes.
  const std::vector<std::string> words = SplitCommandTail(runner.command);
  if (words.empty()) {
    return CannotStart(dos, "no DOS runner (dosbox is not on the path; see --dos-runner)");
  }
  const std::optional<std::filesystem::path> executable = FindOnPath(words.front());
  if (!executable) return CannotStart(dos, "the DOS runner " + words.front() + " is not found");
  std::unique_ptr<ScratchFolder> scratch = ScratchFolder::Make();
  if (!scratch) return CannotStart(dos, "no scratch folder for the DOS runner");
  const std::filesystem::path config = scratch->path() / "dosbox.conf";
  std::ofstream(config) << DosboxConfig(runner.headless);

  std::vector<std::string> tail_args;
  if (const DosError e = DosboxArguments(dos, config, tail_args); e != DosError::None) return e;
  launch.executable = *executable;
  // The runner's own words come first, then the arguments made for this start. argv[0] stays as it
  // was configured, while the file to run is the one found on the path.
  launch.argv = words;
  launch.argv.insert(launch.argv.end(), tail_args.begin(), tail_args.end());
  launch.environment.clear();
  if (runner.headless) launch.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  launch.discard_output = true;
  // Ownership passes to the launch, since the runner reads its configuration after this function
  // has returned.
  launch.scratch = std::move(scratch);
  return DosError::None;
}

// The host environment with `overrides` ("NAME=value") in place of their names.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    // Host entries with an overridden name are left out, so the child does not get the name twice:
    // the override SDL_VIDEODRIVER=dummy drops a host entry SDL_VIDEODRIVER=x11.
    const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) {
      return std::string_view(o).substr(0, o.find('=')) == name;
    });
    if (!replaced) entries.emplace_back(text);
  }
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  return entries;
}

// Builds the null-terminated array that posix_spawn takes. The pointers lead into `strings`, which
// must stay alive and unchanged until the spawn has returned.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

DosError PlanLaunch(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const DosStart& dos, const DosRunnerSetting& runner, HostLaunch& launch) {
  struct stat info {};
  if (stat(program.c_str(), &info) != 0) return DosError::FileNotFound;
  if (!S_ISREG(info.st_mode)) return DosError::AccessDenied;
  // This test comes before the one for execute permission, so a DOS program needs no execute bit
  // on the host.
  if (IsDosProgram(program)) return PlanDosLaunch(dos, runner, launch);
  const bool host_executable = (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  if (!host_executable) return DosError::AccessDenied;
  launch.executable = program;
  launch.argv.clear();
  launch.argv.push_back(program.string());
  launch.argv.insert(launch.argv.end(), args.begin(), args.end());
  return DosError::None;
}

DosError RunAndWait(const HostLaunch& launch, const std::filesystem::path& working_folder,
                    int& exit_code, const WhileWaiting& while_waiting) {
  FileActions actions;
  SpawnAttributes attributes;
  if (!actions.ok() || !attributes.ok()) return DosError::InsufficientMemory;
  if (posix_spawn_file_actions_addchdir_np(actions.get(), working_folder.c_str()) != 0) {
    return DosError::InsufficientMemory;
  }
  if (launch.discard_output && posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO,
                                                                "/dev/null", O_WRONLY, 0) != 0) {
    return DosError::InsufficientMemory;
  }
  std::vector<std::string> argv_storage = launch.argv;
  std::vector<char*> argv = Pointers(argv_storage);
  std::vector<std::string> env_storage = ChildEnvironment(launch.environment);
  std::vector<char*> env = Pointers(env_storage);

  pid_t pid = 0;
  const int error = posix_spawn(&pid, launch.executable.c_str(), actions.get(), attributes.get(),
                                argv.data(), env.data());
  if (error != 0) return SpawnError(error);

  Child child(pid);
  // Declared after the child: the terminal comes back before its group ends.
  const host::TerminalForeground terminal(pid);
  int status = 0;
  // Polling instead of blocking leaves room for while_waiting. If that throws, the unwinding
  // destroys `child`, which ends the process group.
  while (!child.Poll(status)) {
    if (while_waiting) while_waiting();
    std::this_thread::sleep_for(kPollInterval);
  }
  if (WIFEXITED(status)) {
    exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // Follows the shell's convention for a program ended by a signal: SIGKILL, number 9, gives
    // 137.
    exit_code = 128 + WTERMSIG(status);
  } else {
    exit_code = 0;
  }
  return DosError::None;
}

}  // namespace vpc
