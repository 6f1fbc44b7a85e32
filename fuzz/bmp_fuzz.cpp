// SPDX-License-Identifier: GPL-2.0-or-later
// The BMP reader on a picture file of any bytes: the "logo" load into a
// record, with its palette set.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "menu/korvn.h"
#include "scratch_machine.h"
#include "video/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchMachine machine;
  machine.Write("res/in.bmp", fuzz::AsText(data, size));
  machine.Run([] {
    settings.dir = "res";
    const auto logo = std::make_unique<tlogo>();
    LoadLogo("in.bmp", *logo, 255);
  });
  return 0;
}
