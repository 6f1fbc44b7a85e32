// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include "platform/host/terminal.h"

namespace vpc::host {

bool StandardInputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool StandardOutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void WaitForStandardInput(std::chrono::milliseconds timeout) {
  // A console's input handle is signalled while it holds input events.
  WaitForSingleObject(GetStdHandle(STD_INPUT_HANDLE), static_cast<DWORD>(timeout.count()));
}

}  // namespace vpc::host
