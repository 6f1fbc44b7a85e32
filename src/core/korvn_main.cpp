// The main routine's text phase: the console, the configuration and the
// version texts.
#include "core/korvn.h"
#include "dos/crt.h"

namespace {

constexpr uint8_t kRed = 4;

}  // namespace

void KorvnMain() {
  ClrScr();
  // Everything the launcher writes to the console from here on is red.
  TextColor(kRed);
  ReadConfiguration();
  ChooseVersionTexts();
}
