// SPDX-License-Identifier: GPL-2.0-or-later
// The script interpreter of the menu entries.
#pragma once

#include <span>
#include <string_view>

void LaunchScript(std::string_view path);
void WaitSec(float seconds);

// What a command reads after its word, and what it is to the command: a
// word that names a picture (a BMP of the add-on's folder), a sprite (a TGA
// of its sprites folder), a message to show, a file, a folder, a program to
// start or the parameters it gets; or an unsigned or a real number. Checks
// (vkcheck) follow what each names.
enum class ScriptArgument {
  Picture,
  Sprite,
  Message,
  File,
  Folder,
  Program,
  Parameters,
  Number,
  Real
};
// Whether the argument is read as a word (the word reader's ReadWord), not a
// number.
constexpr bool IsWord(ScriptArgument argument) {
  return argument != ScriptArgument::Number && argument != ScriptArgument::Real;
}

struct ScriptCommandInfo {
  std::string_view word;
  std::span<const ScriptArgument> arguments;  // in the order they are read
};
// The interpreter's command table: what each command reads, as a watched run
// (script_observer.h) reads it. Every other word ("end" too) ends a run.
std::span<const ScriptCommandInfo> ScriptCommandTable();
