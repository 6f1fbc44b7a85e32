// SPDX-License-Identifier: GPL-2.0-or-later
// The 256-colour palette that the VGA BIOS loads into the DAC when it sets a
// 256-colour mode, as 6-bit DAC values.
#pragma once

#include <array>
#include <cstdint>

namespace vpc {

struct DacColour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

// Entries 0-15: the 16 CGA colours (also the colours of the text screen);
// 16-31: a grey ramp; 32-247: nine runs of 24 hues (high, medium and low
// intensity, each at high, medium and low saturation); 248-255: black.
const std::array<DacColour, 256>& VgaDefaultPalette();

}  // namespace vpc
