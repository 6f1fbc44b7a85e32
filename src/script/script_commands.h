// SPDX-License-Identifier: GPL-2.0-or-later
// The commands of the script language. Each reads its own arguments from the
// script in order, writes its log line (while logging is on) and then acts.
#pragma once

#include <string>
#include <string_view>

#include "font/ftga.h"

class TextFile;

// What one run of the interpreter keeps from command to command.
struct ScriptRun {
  // The current drive and folder when the script was opened ("C:\GAME").
  std::string start_folder;
  // The sprite rows handed to the TGA reader by every "sprite" of the run.
  tbarr sprite_rows;
};

// A number argument, its read checked at once.
uint32_t ReadNumberArgument(TextFile& script);

// File, folder and program commands.
void CommandCopy(TextFile& script, ScriptRun& run);
void CommandDel(TextFile& script, ScriptRun& run);
void CommandMkdir(TextFile& script, ScriptRun& run);
void CommandRmdir(TextFile& script, ScriptRun& run);
void CommandExec(TextFile& script, ScriptRun& run);
void CommandExec1(TextFile& script, ScriptRun& run);

// Picture, sprite and message commands.
void CommandLogo(TextFile& script, ScriptRun& run);
void CommandSprite(TextFile& script, ScriptRun& run);
void CommandMessage(TextFile& script, ScriptRun& run);

// The folder part of a program name as "exec1" changes to it: up to and
// including the last "\", "/" or ":", and the file-name part after it.
struct ProgramPlace {
  std::string folder;
  std::string file;
};
ProgramPlace SplitProgramName(std::string_view program);
// Makes a folder part (or a start folder such as "C:\GAME") the current drive
// and folder; failures are ignored.
void ChangeToFolder(std::string_view folder);
