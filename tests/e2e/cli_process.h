// Runs the built vkstrt as a user would: a child process in a folder of the
// test's making, with its standard output and error captured.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "file_contents.h"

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
// the run makes.
inline RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                            const std::filesystem::path& working_folder,
                            std::chrono::seconds timeout = std::chrono::seconds(60)) {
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

  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(working_folder.c_str()) != 0) {
      _exit(127);
    }
    execv(binary.c_str(), argv.data());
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

// Runs the built vkstrt (see RunProgram).
inline RunResult RunVkstrt(const std::vector<std::string>& args,
                           const std::filesystem::path& working_folder,
                           std::chrono::seconds timeout = std::chrono::seconds(60)) {
  return RunProgram(VK_BINARY_DIR "/vkstrt", args, working_folder, timeout);
}

}  // namespace e2e
