// SPDX-License-Identifier: GPL-2.0-or-later
// The word syntax shared by the configuration, the scripts and the font
// descriptions: words, comments in braces, double quotes, line ends, the end
// marker "end", and the unsigned and real number reads.
#pragma once

#include <cstdint>
#include <string>

class TextFile;

std::string ReadWord(TextFile& f);
void ALowCase(std::string& word);
// An invalid number leaves the "Invalid input" error pending (CheckIo()).
uint32_t ReadUnsigned(TextFile& f);
long double ReadReal(TextFile& f);
// Moves past the rest of the current line, its line end too: where a watched
// reading goes on after a stop, so that the watcher sees the rest of the file.
void SkipLine(TextFile& f);
