// SPDX-License-Identifier: GPL-2.0-or-later
// Ways in which the virtual PC itself ends a run. They unwind to the
// program's main routine, which is the only place that catches them.
#pragma once

#include <string>

namespace vpc {

// The program asked DOS to end with this exit code (INT 21h, AH = 4Ch).
struct ProgramExit {
  int code = 0;
};

// The machine ends the run from outside the program: the input script ran
// out while the program waits for a key (125), the tick limit was reached
// (124), the window was closed (0), the host sent a signal to end the run
// (128 + the signal). `message` is what the user is told, one line without
// the program's name; empty: nothing.
struct MachineStop {
  int code = 0;
  std::string message;
  int signal = 0;  // the host signal that ended the run, or 0
};

}  // namespace vpc
