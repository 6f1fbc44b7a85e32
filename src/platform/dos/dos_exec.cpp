// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_exec.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/board/cp866.h"
#include "platform/host/process.h"
#include "platform/host/scratch_folder.h"

namespace vpc {
namespace {

// Works out which host process stands for a program to be started, then runs it to its end.
// PlanLaunch fills a HostLaunch with the program itself or, for a DOS program, with a DOS runner,
// its arguments and a scratch folder holding its configuration. RunAndWait takes that plan, starts
// the process and polls until it has ended. Failures come back as a DosError, and some failures to
// set up the runner also leave a line of text in the refusal.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

DosError StartError(const std::error_code& error) {
  if (error == std::errc::no_such_file_or_directory) return DosError::FileNotFound;
  if (error == std::errc::not_a_directory) return DosError::PathNotFound;
  if (error == std::errc::not_enough_memory || error == std::errc::resource_unavailable_try_again) {
    return DosError::InsufficientMemory;
  }
  return DosError::AccessDenied;  // permission denied, not executable, ...: it cannot be run
}

}  // namespace

// The tail ends at its first carriage return. Blanks outside quotes separate arguments, and
// grouping quotes are dropped: a "b c" d gives three arguments, a bare "" gives one empty
// argument, and an unclosed quote runs to the end. PlanDosLaunch splits the runner's command by
// the same rules.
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
      // Backslashes are special only before a quote, where each pair becomes one and an odd one
      // makes the quote literal. Two and a quote give one backslash and a grouping quote; three
      // and a quote give one backslash and a literal quote. C:\DIR stays as it is.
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
        // The whole run is already consumed, so the increment below must be skipped or it would
        // lose the next character.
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

// Each failure reported through here returns the same code, so only the text tells one from
// another.
DosError CannotStart(const DosStart& dos, const std::string& why, std::string& refusal) {
  refusal = "cannot start " + DosName(dos) + ": " + why;
  return DosError::AccessDenied;
}

DosError PlanDosLaunch(const DosStart& dos, const DosRunnerSetting& runner, HostLaunch& launch,
                       std::string& refusal) {
  const std::vector<std::string> words = SplitCommandTail(runner.command);
  if (words.empty()) {
    return CannotStart(dos, "no DOS runner (dosbox is not on the path; see --dos-runner)", refusal);
  }
  // Only the first word is looked up; any further words of the setting are the runner's own
  // arguments and stay in front of those added below.
  const std::optional<std::filesystem::path> executable = host::FindOnPath(words.front());
  if (!executable) {
    return CannotStart(dos, "the DOS runner " + words.front() + " is not found", refusal);
  }
  std::unique_ptr<host::ScratchFolder> scratch = host::ScratchFolder::Make("vk-dosrun-");
  if (!scratch) return CannotStart(dos, "no scratch folder for the DOS runner", refusal);
  const std::filesystem::path config = scratch->path() / "dosbox.conf";
  std::ofstream(config) << DosboxConfig(runner.headless);

  std::vector<std::string> tail_args;
  if (const DosError e = DosboxArguments(dos, config, tail_args); e != DosError::None) return e;
  // The plan is untouched up to here, so a failure above leaves it as the caller passed it.
  launch.executable = *executable;
  launch.argv = words;
  launch.argv.insert(launch.argv.end(), tail_args.begin(), tail_args.end());
  launch.environment.clear();
  // SDL's dummy drivers keep the runner from opening a window or playing sound.
  if (runner.headless) launch.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  launch.discard_output = true;
  // The runner reads its configuration after this function has returned, so the folder's owner
  // moves into the plan.
  launch.scratch = std::move(scratch);
  return DosError::None;
}

}  // namespace

DosError PlanLaunch(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const DosStart& dos, const DosRunnerSetting& runner, HostLaunch& launch,
                    std::string& refusal) {
  const host::ProgramFile file = host::ExamineProgram(program);
  if (file == host::ProgramFile::Missing) return DosError::FileNotFound;
  if (file == host::ProgramFile::NotAFile) return DosError::AccessDenied;
  // Comes before the test for a host executable, because the runner and not the host executes a
  // DOS program: its file need not be executable on the host.
  if (IsDosProgram(program)) return PlanDosLaunch(dos, runner, launch, refusal);
  if (file != host::ProgramFile::Executable) return DosError::AccessDenied;
  launch.executable = program;
  launch.argv.clear();
  // The program's own path goes first, as argv[0] by convention, and the given arguments follow
  // unchanged.
  launch.argv.push_back(program.string());
  launch.argv.insert(launch.argv.end(), args.begin(), args.end());
  return DosError::None;
}

DosError RunAndWait(const HostLaunch& launch, const std::filesystem::path& working_folder,
                    int& exit_code, const WhileWaiting& while_waiting) {
  std::error_code error;
  host::Process process({launch.executable,
                         launch.argv,
                         launch.environment,
                         working_folder,
                         launch.discard_output,
                         false,
                         {},
                         launch.sandbox},
                        error);
  // A process that did not start never reaches Ended, so the exit code is left as the caller had
  // it.
  if (error) return StartError(error);
  while (!process.Ended(exit_code)) {
    // Runs on the calling thread before each 5 ms sleep, so a slow callback delays noticing the
    // end. It is not called at all if the process has ended by the first check.
    if (while_waiting) while_waiting();
    std::this_thread::sleep_for(kPollInterval);
  }
  return DosError::None;
}

}  // namespace vpc
