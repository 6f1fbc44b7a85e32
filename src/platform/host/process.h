// SPDX-License-Identifier: GPL-2.0-or-later
// Programs started on the host, never through a shell: each leads a process
// group of its own (on Windows a job object), so that what it starts in turn
// ends with it, and has the terminal while it runs.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/host/sandbox.h"

namespace vpc::host {

// What the host says of a file to be started as a program, links followed.
enum class ProgramFile { Missing, NotAFile, NotExecutable, Executable };
ProgramFile ExamineProgram(const std::filesystem::path& file);

// The file a command word names: itself when it holds a "/", else the first
// of that name on the host's PATH (the usual folders without one); nullopt
// when that is no file this user may run.
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

struct ProcessStart {
  std::filesystem::path executable;
  // argv[0] included; UTF-8. On Windows it becomes one command line, quoted
  // as QuoteCommandLine says.
  std::vector<std::string> argv;
  // "NAME=value" entries in place of those names in the child's copy of the
  // host environment.
  std::vector<std::string> environment;
  std::filesystem::path working_folder;
  // The child's standard output goes nowhere (a runner's banner).
  bool discard_output = false;
  // And its standard error too (a probe).
  bool discard_errors = false;
  // Where the child's standard output goes instead (a file made or emptied
  // for it), to read its answer; empty: this process's.
  std::filesystem::path output_to;
  // Run confined (see sandbox.h); absent: with the user's own rights.
  std::optional<Sandbox> sandbox;
};

// A started program until it has ended and been reaped. One dropped before
// that (a wait cut short) is ended with its whole group (see
// EndProcessGroup, with a grace of kGraceBeforeKill); the terminal comes back
// first.
class Process {
 public:
  static constexpr std::chrono::milliseconds kGraceBeforeKill{1500};

  // Starts the program; `error` is the reason when the host cannot (no such
  // file, not a folder, no memory, cannot be run...), and the process is
  // then nothing.
  Process(const ProcessStart& start, std::error_code& error);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // True once the program has ended, without blocking; `exit_code` is then
  // its own, or 128 + the signal that ended it (on Windows, 128 + SIGINT
  // for an end by Ctrl+C or Ctrl+Break). What it leaves running in its
  // group is left so.
  bool Ended(int& exit_code);

 private:
  // The host's hold on the running program; null: nothing to wait for.
  struct Running;
  std::unique_ptr<Running> running_;
};

}  // namespace vpc::host
