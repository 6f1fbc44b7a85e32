// SPDX-License-Identifier: GPL-2.0-or-later
// What this suite links: the video module and the pictures (which read the
// settings), over the real-mode services.
#include "base/korvn_settings.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "support/launcher_fixture.h"
#include "video/tbvga.h"

void ResetSuiteModules() {
  ResetSettings();
  ResetVideo();
  ResetRealModeServices();
  ClearPendingIoError();
}
