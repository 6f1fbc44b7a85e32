// SPDX-License-Identifier: GPL-2.0-or-later
// The two intro logos that the plain VGA mode shows when it is set up.
#pragma once

// korvn\logo1.bmp, then korvn\logo2.bmp, each faded up from black into the
// back buffer and held until a key or its time is up.
void VGA_Show_Logo();
