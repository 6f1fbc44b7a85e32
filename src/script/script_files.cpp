// SPDX-License-Identifier: GPL-2.0-or-later
// The file, folder and program commands: copy, del, mkdir, rmdir, exec, exec1.
#include <cstdint>
#include <string>

#include "base/vk_logs.h"
#include "dos/copy_file.h"
#include "dos/cp866_literal.h"
#include "dos/dos_file.h"
#include "dos/dos_services.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"
#include "font/menu_look.h"
#include "script/script_commands.h"

namespace {

// A DOS program's command tail holds at most this many characters (the PSP
// has 128 bytes: the length, the text and the closing CR). Longer tails are
// cut, so that a started program sees what it would see under DOS.
constexpr size_t kMaxCommandTail = 126;

constexpr uint8_t kAllAttributes = 0x3F;

void Log(std::string_view text, std::string_view argument) {
  if (logs) WriteLog(std::string(text) + std::string(argument));
}

void RunProgram(std::string_view program, std::string_view parameters) {
  // Whether it started and how it ended are not examined.
  DosExec(program, parameters.substr(0, kMaxCommandTail));
}

}  // namespace

ProgramPlace SplitProgramName(std::string_view program) {
  const size_t split = program.find_last_of("\\/:");
  if (split == std::string_view::npos) return {"", std::string(program)};
  return {std::string(program.substr(0, split + 1)), std::string(program.substr(split + 1))};
}

void ChangeToFolder(std::string_view folder) {
  // A drive letter in either case.
  std::string letter(folder.substr(0, 1));
  ALowCase(letter);
  if (folder.size() >= 2 && folder[1] == ':' && letter[0] >= 'a' && letter[0] <= 'z') {
    DosSetDrive(static_cast<uint8_t>(letter[0] - 'a'));
    // "D:" alone names the drive's current folder: nothing more to change.
    if (folder.size() == 2) return;
  }
  if (folder.empty()) return;
  std::string path(folder);
  const bool root = path == "\\" || (path.size() == 3 && path[1] == ':' && path[2] == '\\');
  if (!root && path.back() == '\\') path.pop_back();
  DosChangeDir(path);
}

void CommandCopy(TextFile& script, ScriptRun&) {
  const std::string source = ReadWord(script);
  const std::string destination = ReadWord(script);
  if (logs) WriteLog("[script]: copying file " + source + " to " + destination);
  CopyFile(source, destination);
}

void CommandDel(TextFile& script, ScriptRun&) {
  const std::string file = ReadWord(script);
  Log(u8"[script]: удаление файла: "_cp866, file);
  DosDelete(file);
}

void CommandMkdir(TextFile& script, ScriptRun&) {
  const std::string folder = ReadWord(script);
  Log(u8"[script]: Создание каталога: "_cp866, folder);
  DosMakeDir(folder);
}

void CommandRmdir(TextFile& script, ScriptRun&) {
  const std::string folder = ReadWord(script);
  Log(u8"[script]: Удаление каталога: "_cp866, folder);
  DosFind find;
  // The first two entries of a folder are "." and "..".
  if (find.First(folder + "\\*", kAllAttributes) == 0 && find.Next() == 0) {
    while (find.Next() == 0) {
      Log(u8"[script]: удаление файла: "_cp866, find.name());
      DosDelete(folder + "\\" + find.name());
    }
  }
  find.Close();
  if (const uint16_t error = DosRemoveDir(folder); error != 0) {
    RunErrorFromDos(error);
  }
}

void CommandExec(TextFile& script, ScriptRun&) {
  const std::string program = ReadWord(script);
  const std::string parameters = ReadWord(script);
  Log(u8"[script]: Запуск приложения: "_cp866, program);
  RunProgram(program, parameters);
}

void CommandExec1(TextFile& script, ScriptRun& run) {
  const std::string program = ReadWord(script);
  const std::string parameters = ReadWord(script);
  Log(u8"[script]: Запуск приложения*: "_cp866, program);
  const ProgramPlace place = SplitProgramName(program);
  ChangeToFolder(place.folder);
  InitTextMode();
  RunProgram(place.file, parameters);
  ChangeToFolder(run.start_folder);
  // Mode 13h brings the BIOS default palette; the menu's ramps come back at
  // once, its other colours when the menu is redrawn.
  InitVgaMode();
  SetMenuRamps();
}
