// SPDX-License-Identifier: GPL-2.0-or-later
// What this suite links: the fonts and the menu's look, the pictures (which
// read the settings) they are compared with, over the real-mode services.
#include "base/korvn_settings.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "font/menu_look.h"
#include "support/launcher_fixture.h"

void ResetSuiteModules() {
  ResetMenuLook();
  ResetSettings();
  ResetRealModeServices();
  ClearPendingIoError();
}
