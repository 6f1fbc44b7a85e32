// SPDX-License-Identifier: GPL-2.0-or-later
// The main routine: the text phase (the console, the configuration and the
// version texts), the graphical phase with the menu, and the end in text mode.
#include "dos/crt.h"
#include "dos/realmode.h"
#include "menu/korvn.h"
#include "menu/main_menu.h"

namespace {

constexpr uint8_t kRed = 4;

}  // namespace

void KorvnMain() {
  // The pulse's first tick is counted from the start of the program.
  NoteStartTicks();
  ClrScr();
  // Everything the launcher writes to the console from here on is red.
  TextColor(kRed);
  ReadConfiguration();
  ChooseVersionTexts();
  RunGraphicalPhase();
  InitTextMode();
  Halt(0);
}
