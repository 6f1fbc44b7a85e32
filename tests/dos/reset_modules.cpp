// SPDX-License-Identifier: GPL-2.0-or-later
// What this suite links: the real-mode services.
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "support/launcher_fixture.h"

void ResetSuiteModules() {
  ResetRealModeServices();
  ClearPendingIoError();
}
