// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built vkstrt as a user would: a child process in a folder of the
// test's making, with its standard output and error captured.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/file_contents.h"

namespace e2e {

using ::ReadFile;
using ::WriteFile;

struct RunResult {
  int exit_code = -1;    // -1: killed or did not end in time
  long peak_rss_kb = 0;  // the most memory the program held at once
  std::string out;
  std::string err;
};

// Runs the program `binary` with `args` in `working_folder`; output is
// captured in files beside that folder, so that the folder holds only what
// the run makes. The run sees no configuration file of the user's
// (XDG_CONFIG_HOME is an empty folder) unless `environment` says otherwise:
// NAME=VALUE sets a variable, NAME= unsets it.
inline RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                            const std::filesystem::path& working_folder,
                            std::chrono::seconds timeout = std::chrono::seconds(60),
                            const std::vector<std::string>& environment = {}) {
  const std::filesystem::path capture =
      working_folder.parent_path() / (working_folder.filename().string() + ".capture");
  std::filesystem::create_directories(capture);
  std::vector<std::string> argv_strings{binary};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_strings)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string out_path = (capture / "stdout").string();
  const std::string err_path = (capture / "stderr").string();
  // The child's environment, made before the fork: a child of a process of
  // several threads may not allocate.
  std::vector<std::string> variables{"XDG_CONFIG_HOME=" + (capture / "config").string()};
  variables.insert(variables.end(), environment.begin(), environment.end());
  std::vector<std::string> child_environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view existing = *entry;
    const std::string_view name = existing.substr(0, existing.find('='));
    const bool replaced = std::any_of(variables.begin(), variables.end(), [name](const auto& v) {
      return v.starts_with(name) && v.size() > name.size() && v[name.size()] == '=';
    });
    if (!replaced) child_environment.emplace_back(existing);
  }
  for (size_t i = 0; i < variables.size(); ++i) {
    const std::string_view name = std::string_view(variables[i]).substr(0, variables[i].find('='));
    const bool later = std::any_of(
        variables.begin() + static_cast<std::ptrdiff_t>(i) + 1, variables.end(),
        [name](const std::string& v) { return v.starts_with(name) && v[name.size()] == '='; });
    if (!later && !variables[i].ends_with('=')) child_environment.push_back(variables[i]);
  }
  std::vector<char*> envp;
  for (std::string& variable : child_environment)
    envp.push_back(variable.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(working_folder.c_str()) != 0) {
      _exit(127);
    }
    execve(binary.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  RunResult result;
  if (pid < 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.peak_rss_kb = usage.ru_maxrss;
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  std::filesystem::remove_all(capture);
  return result;
}

// Runs `binary` as RunProgram does, but with its standard output sent to
// `output` (such as /dev/full) by a shell; `out` of the result stays empty.
inline RunResult RunWithOutputTo(const std::string& output, const std::string& binary,
                                 const std::vector<std::string>& args,
                                 const std::filesystem::path& working_folder) {
  std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" >'" + output + "'", binary};
  shell.insert(shell.end(), args.begin(), args.end());
  return RunProgram("/bin/sh", shell, working_folder);
}

// For a run whose peak memory is measured: under AddressSanitizer, without
// its quarantine, which would count the freed blocks it keeps as held.
inline std::string MemoryAsHeld() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options != nullptr ? std::string(options) + ":" : "") +
         "quarantine_size_mb=0";
}

// Runs the built vkstrt (see RunProgram).
inline RunResult RunVkstrt(const std::vector<std::string>& args,
                           const std::filesystem::path& working_folder,
                           std::chrono::seconds timeout = std::chrono::seconds(60),
                           const std::vector<std::string>& environment = {}) {
  return RunProgram(VK_BINARY_DIR "/vkstrt", args, working_folder, timeout, environment);
}

}  // namespace e2e
