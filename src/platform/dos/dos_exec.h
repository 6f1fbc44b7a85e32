// SPDX-License-Identifier: GPL-2.0-or-later
// Program execution for DOS function 4Bh on the host: the command tail split
// as a DOS C runtime splits it, the choice of how a program file is started,
// and the start itself (never through a shell) with the wait for its end.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_runner.h"
#include "platform/dos/dos_types.h"
#include "platform/host/sandbox.h"
#include "platform/host/scratch_folder.h"

namespace vpc {

// Arguments of a command tail: blanks and tabs separate, double quotes group
// and are removed, 2n backslashes before a quote give n backslashes (the
// quote then groups), 2n+1 give n backslashes and a literal quote; other
// backslashes are literal. A CR ends the tail, as in a program's PSP.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// What to start on the host for a program file.
struct HostLaunch {
  std::filesystem::path executable;
  std::vector<std::string> argv;  // argv[0] included; UTF-8
  // "NAME=value" entries set in the child's copy of the environment.
  std::vector<std::string> environment;
  // The child's standard output goes nowhere (a runner's banner).
  bool discard_output = false;
  // Files the start needs (a runner's configuration), removed with it.
  std::unique_ptr<host::ScratchFolder> scratch;
  // Run confined; absent: with the user's own rights.
  std::optional<host::Sandbox> sandbox;
};

// The one place that decides how a program file is started: a DOS program
// (.EXE, .COM, .BAT, see IsDosProgram) goes to the DOS runner with what
// `dos` knows; any other file the host can execute runs itself with `args`
// (UTF-8); the rest is AccessDenied. A DOS program with no runner to start
// it is AccessDenied too, with `refusal` set to the reason, one line for the
// user ("cannot start C:\GAME.EXE: ..."); it is left alone otherwise.
DosError PlanLaunch(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const DosStart& dos, const DosRunnerSetting& runner, HostLaunch& launch,
                    std::string& refusal);

// Starts the launch in `working_folder` with a copy of the host environment
// and waits for it to end, calling `while_waiting` about every 5 ms. The exit
// code is the program's, or 128 + the signal that ended it. The program leads
// a process group of its own and has the terminal (see TerminalForeground)
// while it runs; when `while_waiting` throws, the whole group is ended
// (SIGTERM, then SIGKILL after a grace of 1.5 s) before the throw goes on.
// What a program that ends by itself leaves running in its group is left so.
DosError RunAndWait(const HostLaunch& launch, const std::filesystem::path& working_folder,
                    int& exit_code, const WhileWaiting& while_waiting);

}  // namespace vpc
