// SPDX-License-Identifier: GPL-2.0-or-later
// Starting DOS programs (.EXE, .COM, .BAT) through a DOS runner on the host,
// a DOSBox 0.74 command by default. What that DOSBox needs:
// - everything is done by "-c" commands (its "-exit" works only together with
//   a program file): mount each drive, lock the mounts with secure mode, make
//   each drive's folder current, the current drive, the program with its
//   tail, then "exit";
// - a .BAT file is run with "call", or the "exit" after it never runs;
// - long host names are reached through the 8.3 aliases DOSBox makes of them;
// - it writes a configuration under $HOME unless given "-conf": it gets one
//   written for the start in a scratch folder that is removed afterwards;
// - its exit code is always 0, so the program's own is not known.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"

namespace vpc {

// True for a file the host should give to a DOS runner: .EXE, .COM or .BAT,
// in any case.
bool IsDosProgram(const std::filesystem::path& program);

// The host folder entries as a directory read gives them ("." and ".."
// left out); DOSBox numbers its aliases in this order.
std::vector<std::string> ReadFolderOrder(const std::filesystem::path& folder);

// The DOS names DOSBox gives the entries of one folder (host names in
// directory-read order), in the same order: a name that fits 8.3 in capitals,
// else an alias of up to six leading characters, "~", a number and the first
// three characters after the last dot, all without blanks.
std::vector<std::string> DosboxShortNames(const std::vector<std::string>& host_names);

// The user's runner setting: a command line split into words as a DOS C
// runtime splits a command tail (blanks separate, double quotes group; no
// shell), e.g. "dosbox" or "/usr/bin/dosbox -noconsole"; empty: no runner.
struct DosRunnerSetting {
  std::string command;
  // No display: the runner gets SDL's dummy video and audio drivers and a
  // configuration that keeps it quiet.
  bool headless = false;
};

// The DOSBox this host has (FindDosbox): "dosbox" when it is on the PATH,
// else its path in double quotes; empty when there is none.
std::string DefaultDosRunner();

// What the DOS knows of a program start. Names are the host's (UTF-8), from
// a drive's root.
struct DosStart {
  std::map<char, std::filesystem::path> drives;              // letter -> host folder
  std::map<char, std::vector<std::string>> current_folders;  // letter -> names
  char current_drive = 'C';
  char program_drive = 'C';
  std::vector<std::string> program;  // folders, then the file
  std::string tail;                  // the command-line tail, CP866, as given
};

// A command tail holds at most this many bytes (the PSP has 128: the length,
// the text and the closing CR).
constexpr size_t kMaxDosTail = 126;

// DOSBox 0.74 takes this many "-c" commands and drops the rest.
constexpr size_t kMaxDosboxCommands = 11;

// The DOSBox arguments that follow the runner's own words: "-conf" with
// `config_file`, then the "-c" commands: the mounts, secure mode, each
// drive's folder, the current drive, the program with its tail (cut at CR
// and to kMaxDosTail) and "exit". PathNotFound when a folder or the program
// is gone from the host. AccessDenied for what DOSBox's command lines cannot
// carry as it is: a drive folder whose host path holds a double quote, or a
// path or a tail with a byte below 20h other than tab, backspace and escape
// (a line feed would start a command of DOSBox's own); and for more commands
// than kMaxDosboxCommands.
DosError DosboxArguments(const DosStart& start, const std::filesystem::path& config_file,
                         std::vector<std::string>& args);

// The configuration file the runner gets for one start: serial ports and
// IPX off, and without a display nothing to probe for.
std::string DosboxConfig(bool headless);

}  // namespace vpc
