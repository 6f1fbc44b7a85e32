// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/palette.h"

#include "dos/realmode.h"

namespace {

constexpr uint16_t kDacReadIndex = 0x3C7;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint8_t kVerticalRetrace = 0x08;

// An 8-bit table component as the DAC's 6 bits.
constexpr uint8_t ToDac(uint8_t component) {
  return component >> 2;
}

// One ramp component: colour first+i of n+1, rounded down.
uint8_t RampComponent(int n, int i, uint8_t start, uint8_t end) {
  return static_cast<uint8_t>(((n - i) * int32_t{start} + i * int32_t{end}) / n);
}

// One fade step of one component: it rises by 1 once within `window` of its target.
uint8_t FadeComponent(uint8_t current, uint8_t target, int window) {
  return int{target} - int{current} >= window ? static_cast<uint8_t>(current + 1) : current;
}

template <typename Table>
void SetFromTable(const Table& table, uint8_t first, uint8_t last) {
  for (int i = first; i <= last; ++i) {
    const auto& e = table[i];
    VGA_Palette_ChangeColor(static_cast<uint16_t>(i), ToDac(e.red), ToDac(e.green), ToDac(e.blue));
  }
}

}  // namespace

void VGA_WaitRetrace() {
  // Let a retrace already under way pass, so that the wait ends at the start of one.
  while (PortIn(kInputStatus) & kVerticalRetrace) {
  }
  while (!(PortIn(kInputStatus) & kVerticalRetrace)) {
  }
}

void VGA_Palette_ChangeColor(uint16_t index, uint8_t r, uint8_t g, uint8_t b) {
  // The index is written for every colour: the DAC's own advance is not relied on.
  PortOut(kDacWriteIndex, static_cast<uint8_t>(index));
  PortOut(kDacData, r);
  PortOut(kDacData, g);
  PortOut(kDacData, b);
}

void VGA_Palette_GetColor(uint16_t index, uint8_t& r, uint8_t& g, uint8_t& b) {
  PortOut(kDacReadIndex, static_cast<uint8_t>(index));
  r = PortIn(kDacData);
  g = PortIn(kDacData);
  b = PortIn(kDacData);
}

void VGA_Palette_Blend(uint8_t first, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t last, uint8_t r2,
                       uint8_t g2, uint8_t b2) {
  const int n = int{last} - int{first};
  if (n < 0) return;
  if (n == 0) {
    // A one-entry ramp would divide by zero: the entry takes the start colour.
    VGA_Palette_ChangeColor(first, r1, g1, b1);
    return;
  }
  for (int i = 0; i <= n; ++i) {
    VGA_Palette_ChangeColor(static_cast<uint16_t>(first + i), RampComponent(n, i, r1, r2),
                            RampComponent(n, i, g1, g2), RampComponent(n, i, b1, b2));
  }
}

void VGA_Palette_FadeUp(const TVGALogoColTable& table) {
  constexpr int kSteps = 63;
  for (int step = 0; step < kSteps; ++step) {
    // The key stays in the buffer for the caller to see.
    if (BiosKeyWaiting()) return;
    Wait1Tick();
    const int window = 64 - step;
    for (int i = 0; i < 256; ++i) {
      uint8_t r = 0, g = 0, b = 0;
      VGA_Palette_GetColor(static_cast<uint16_t>(i), r, g, b);
      const auto& target = table[i];
      VGA_Palette_ChangeColor(static_cast<uint16_t>(i), FadeComponent(r, ToDac(target.red), window),
                              FadeComponent(g, ToDac(target.green), window),
                              FadeComponent(b, ToDac(target.blue), window));
    }
  }
}

void VGA_Palette_Set(const TVGALogoColTable& table, uint8_t first, uint8_t last) {
  SetFromTable(table, first, last);
}

void VGA_Palette_Set(const TVGAColTable& table, uint8_t first, uint8_t last) {
  SetFromTable(table, first, last);
}
