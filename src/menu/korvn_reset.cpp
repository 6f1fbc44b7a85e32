// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher's state back to program start, every module at once: its
// modules keep their state in globals, as the original's units did.
#include "base/vk_logs.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "font/menu_look.h"
#include "menu/korvn.h"
#include "menu/main_menu.h"
#include "video/tbvga.h"

void ResetLauncherState() {
  ResetLogs();
  ResetKorvn();
  ResetMainMenu();
  ResetMenuLook();
  ResetRealModeServices();
  ResetVideo();
  ClearPendingIoError();
}
