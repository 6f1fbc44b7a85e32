// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/crt.h"

#include "platform/machine/machine.h"

namespace {

// Passes every console call straight on to the console of the machine current at that moment,
// looked up anew each time, so no reference is kept here between calls.
vpc::Console& C() {
  return vpc::Machine::Current().console();
}

// The console's colour ranges: 16 text colours, 8 backgrounds.
constexpr uint8_t kTextColourMask = 0x0F;
constexpr uint8_t kBackgroundMask = 0x07;

}  // namespace

void ClrScr() {
  C().Clear();
}

void TextColor(uint8_t colour) {
  // Higher bits are dropped, not rejected: 20 (14h) selects colour 4.
  C().SetTextColor(colour & kTextColourMask);
}

void TextBackground(uint8_t colour) {
  C().SetBackground(colour & kBackgroundMask);
}

void Write(std::string_view cp866) {
  C().Write(cp866);
}

void WriteLn(std::string_view cp866) {
  C().WriteLine(cp866);
}

uint8_t ReadKey() {
  return C().ReadKey();
}

bool KeyPressed() {
  return C().KeyPressed();
}

std::string ReadLn() {
  return C().ReadLine();
}
