// SPDX-License-Identifier: GPL-2.0-or-later
// The configuration reader on a vkstrt.ini of any bytes.
#include <cstddef>
#include <cstdint>

#include "menu/korvn.h"
#include "scratch_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchMachine machine;
  machine.Write("vkstrt.ini", fuzz::AsText(data, size));
  machine.Run([] { ReadConfiguration(); });
  return 0;
}
