// SPDX-License-Identifier: GPL-2.0-or-later
// The text console: clear, colours, write a line, read a key, read a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void ClrScr();
void TextColor(uint8_t colour);
void TextBackground(uint8_t colour);  // the original's; only tests call it
void Write(std::string_view cp866);
void WriteLn(std::string_view cp866 = {});
// A key's character, or 0 and then, on the next call, an extended key's scan code.
uint8_t ReadKey();
// True while a key is waiting (or a scan code from ReadKey is pending).
bool KeyPressed();
// Waits for a line ended by Enter.
std::string ReadLn();
