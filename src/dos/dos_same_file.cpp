// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/dos_same_file.h"

#include "platform/machine.h"

// Leaves the whole comparison to the current machine's DOS services.
bool DosSameFile(std::string_view a, std::string_view b) {
  return vpc::Machine::Current().dos().SameFile(a, b);
}
