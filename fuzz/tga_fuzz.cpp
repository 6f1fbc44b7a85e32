// SPDX-License-Identifier: GPL-2.0-or-later
// The TGA loader on a file of any bytes, loaded twice into the same rows (as
// the sprites of one script share theirs).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "font/ftga.h"
#include "scratch_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchMachine machine;
  machine.Write("in.tga", fuzz::AsText(data, size));
  machine.Run([] {
    tbarr rows;
    for (int pass = 0; pass < 2; ++pass) {
      uint16_t width = 0;
      uint16_t height = 0;
      TGA256_LoadFromFile("in.tga", rows, width, height);
      // The rows have the shape the header gives.
      if (rows.size() != height || rows.width() != width) std::abort();
    }
  });
  return 0;
}
