// SPDX-License-Identifier: GPL-2.0-or-later
// What this suite links: the log and the settings, over the real-mode
// services.
#include "base/korvn_settings.h"
#include "base/vk_logs.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "support/launcher_fixture.h"

void ResetSuiteModules() {
  ResetLogs();
  ResetSettings();
  ResetRealModeServices();
  ClearPendingIoError();
}
