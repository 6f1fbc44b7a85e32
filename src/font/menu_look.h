// SPDX-License-Identifier: GPL-2.0-or-later
// What the menu and the scripts both draw with: the two fonts and the menu's
// colour ramps. A module of its own so that the script interpreter, which the
// menu runs, needs nothing of the menu itself.
#pragma once

#include "font/sfontvga.h"

// Created once by the graphical phase and kept to the end: the system font
// (version line, the script command "message") and the menu font (labels,
// entries).
extern TvgaGraphFont2 SystemFont;
extern TvgaGraphFont2 MenuFont;
// Both fonts back to program start.
void ResetMenuLook();

// The menu's three ramps: 208-223 black to red, 224-239 black to yellow,
// 240-255 black to white.
void SetMenuRamps();
