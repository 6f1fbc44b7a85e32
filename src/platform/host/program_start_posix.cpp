// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/program_start.h"

namespace vpc::host {

// A POSIX program's arguments are its bytes, and the terminal takes UTF-8
// as the locale says.
std::vector<std::string> StartProgram(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace vpc::host
