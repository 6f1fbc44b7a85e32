// SPDX-License-Identifier: GPL-2.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/host/environment_posix.h"
#include "platform/host/sandbox_posix.h"

namespace vpc::host {
namespace fs = std::filesystem;

namespace {

// The system's own files, read-only; where /bin and the like are links into
// /usr (merged /usr) they are made the same links.
constexpr std::string_view kSystemFolders[] = {"/usr", "/etc",   "/bin",   "/sbin",
                                               "/lib", "/lib32", "/lib64", "/libx32"};
// The devices a program may need: nothing that reaches a terminal, a serial
// line, a disk or another process.
constexpr std::string_view kDevices[] = {"/dev/null", "/dev/zero", "/dev/full", "/dev/random",
                                         "/dev/urandom"};
// The environment a program keeps; everything else of the player's (tokens,
// agents' sockets, session addresses) stays outside.
constexpr std::string_view kKeptVariables[] = {"PATH", "LANG", "LANGUAGE", "TZ", "TERM"};
constexpr std::string_view kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                                  "XAUTHORITY", "PULSE_SERVER"};
constexpr std::string_view kHome = "/tmp/home";

bool Exists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

class Arguments {
 public:
  void Add(std::initializer_list<std::string_view> words) {
    for (const std::string_view word : words)
      words_.emplace_back(word);
  }
  void Bind(std::string_view how, const fs::path& path) {
    Add({how, path.native(), path.native()});
  }
  void SetVariable(std::string_view name, std::string_view value) {
    Add({"--setenv", name, value});
  }
  std::vector<std::string>& words() { return words_; }

 private:
  std::vector<std::string> words_;
};

void BindSystem(Arguments& args) {
  for (const std::string_view folder : kSystemFolders) {
    std::error_code error;
    const fs::path path(folder);
    if (fs::is_symlink(path, error)) {
      args.Add({"--symlink", fs::read_symlink(path, error).native(), folder});
    } else if (fs::is_directory(path, error)) {
      args.Bind("--ro-bind", path);
    }
  }
  args.Add({"--proc", "/proc", "--tmpfs", "/dev"});
  for (const std::string_view device : kDevices) {
    if (Exists(fs::path(device))) args.Bind("--dev-bind", fs::path(device));
  }
  args.Add({"--symlink", "/proc/self/fd", "/dev/fd", "--symlink", "/proc/self/fd/0", "/dev/stdin",
            "--symlink", "/proc/self/fd/1", "/dev/stdout", "--symlink", "/proc/self/fd/2",
            "/dev/stderr", "--dir", "/dev/shm"});
  args.Add({"--tmpfs", "/tmp", "--dir", kHome});
}

// The X server's socket for DISPLAY (":N" or ":N.S", local only: the network
// is not there), the authority file, Wayland's socket and the sound server's.
void BindDisplay(Arguments& args) {
  const std::string display = EnvironmentVariable("DISPLAY");
  if (display.starts_with(':')) {
    const std::string number = display.substr(1, display.find('.') - 1);
    const fs::path socket = fs::path("/tmp/.X11-unix") / ("X" + number);
    if (Exists(socket)) args.Bind("--bind", socket);
  }
  if (const std::string authority = EnvironmentVariable("XAUTHORITY");
      !authority.empty() && Exists(authority)) {
    args.Bind("--ro-bind", authority);
  }
  const std::string runtime = EnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.empty()) return;
  std::vector<fs::path> sockets = {fs::path(runtime) / "pulse" / "native",
                                   fs::path(runtime) / "pipewire-0"};
  if (const std::string wayland = EnvironmentVariable("WAYLAND_DISPLAY"); !wayland.empty()) {
    sockets.push_back(fs::path(runtime) / wayland);
  }
  for (const fs::path& socket : sockets) {
    if (Exists(socket)) args.Bind("--bind", socket);
  }
}

void SetEnvironment(Arguments& args, const ProcessStart& start) {
  args.Add({"--clearenv"});
  const auto keep = [&](std::string_view name) {
    if (const char* value = std::getenv(std::string(name).c_str())) args.SetVariable(name, value);
  };
  for (const std::string_view name : kKeptVariables)
    keep(name);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (text.starts_with("LC_")) keep(text.substr(0, text.find('=')));
  }
  if (start.sandbox->display) {
    for (const std::string_view name : kDisplayVariables)
      keep(name);
  }
  args.SetVariable("HOME", kHome);
  args.SetVariable("TMPDIR", "/tmp");
  for (const std::string& entry : start.environment) {
    const size_t equals = entry.find('=');
    if (equals != std::string::npos) {
      args.SetVariable(std::string_view(entry).substr(0, equals),
                       std::string_view(entry).substr(equals + 1));
    }
  }
}

// Starts bwrap with a sandbox that runs /bin/true: whether the host allows
// the namespaces.
bool SandboxWorks(const fs::path& bwrap) {
  ProcessStart probe;
  probe.executable = "/bin/true";
  probe.argv = {"/bin/true"};
  probe.working_folder = "/";
  probe.discard_output = true;
  probe.discard_errors = true;
  probe.sandbox = Sandbox{};
  std::error_code error;
  Process process(InSandbox(probe, bwrap), error);
  if (error) return false;
  int exit_code = 1;
  while (!process.Ended(exit_code))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return exit_code == 0;
}

}  // namespace

ProcessStart InSandbox(const ProcessStart& start, const fs::path& bwrap) {
  Arguments args;
  args.Add({bwrap.native()});
  // Every namespace new: no network, no other process, no host name, no
  // System V objects shared; no capability kept (as root too); ended with
  // the launcher; a session of its own, so no terminal to push keys into.
  args.Add({"--unshare-all", "--cap-drop", "ALL", "--die-with-parent", "--new-session"});
  BindSystem(args);
  for (const fs::path& folder : start.sandbox->folders)
    args.Bind("--bind", folder);
  for (const fs::path& path : start.sandbox->read_only)
    args.Bind("--ro-bind", path);
  if (start.sandbox->display) BindDisplay(args);
  SetEnvironment(args, start);
  args.Add({"--chdir", start.working_folder.native(), "--", start.executable.native()});
  std::vector<std::string>& words = args.words();
  words.insert(words.end(), start.argv.begin() + (start.argv.empty() ? 0 : 1), start.argv.end());

  ProcessStart wrapped;
  wrapped.executable = bwrap;
  wrapped.argv = std::move(words);
  wrapped.working_folder = "/";
  wrapped.discard_output = start.discard_output;
  wrapped.discard_errors = start.discard_errors;
  wrapped.output_to = start.output_to;
  return wrapped;
}

std::optional<fs::path> SandboxProgram(std::string& why) {
  static std::mutex mutex;
  static std::optional<fs::path> found;
  static std::string reason;
  static bool asked = false;
  const std::lock_guard lock(mutex);
  if (!asked) {
    asked = true;
    found = FindOnPath("bwrap");
    if (!found) {
      reason = "the sandbox program bwrap (bubblewrap) is not installed";
    } else if (!SandboxWorks(*found)) {
      found.reset();
      reason = "this system does not let bwrap make a sandbox (user namespaces are not allowed)";
    }
  }
  why = reason;
  return found;
}

bool CanStartPrograms(std::string& why) {
  why.clear();
  return true;
}

bool CanSandbox(std::string& why) {
  return SandboxProgram(why).has_value();
}

}  // namespace vpc::host
