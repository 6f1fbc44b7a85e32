// SPDX-License-Identifier: GPL-2.0-or-later
// What this suite links: the whole launcher.
#include "menu/korvn.h"
#include "support/launcher_fixture.h"

void ResetSuiteModules() {
  ResetLauncherState();
}
