// SPDX-License-Identifier: GPL-2.0-or-later
// The script interpreter of the menu entries.
#pragma once

#include <span>
#include <string_view>

void LaunchScript(std::string_view path);
void WaitSec(float seconds);

// What a command reads after its word: a word, an unsigned number or a real
// number (the word reader's three reads).
enum class ScriptArgument { Word, Number, Real };

struct ScriptCommandInfo {
  std::string_view word;
  std::span<const ScriptArgument> arguments;  // in the order they are read
};
// The interpreter's command table: what each command reads, as a watched run
// (script_observer.h) reads it. Every other word ("end" too) ends a run.
std::span<const ScriptCommandInfo> ScriptCommandTable();
