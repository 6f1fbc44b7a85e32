// SPDX-License-Identifier: GPL-2.0-or-later
#include <poll.h>
#include <unistd.h>

#include "platform/host/terminal.h"

namespace vpc::host {

// Asks whether the standard streams are terminals, and waits for input with poll.
bool StandardInputIsTerminal() {
  return isatty(STDIN_FILENO) != 0;
}

bool StandardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) != 0;
}

void WaitForStandardInput(std::chrono::milliseconds timeout) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  // Input, the timeout or an interrupting signal ends the wait.
  poll(&in, 1, static_cast<int>(timeout.count()));
}

}  // namespace vpc::host
