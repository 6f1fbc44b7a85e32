// SPDX-License-Identifier: GPL-2.0-or-later
// Inside the video module: the two VESA set-up paths that TVesaScreen::Init
// runs after the queries for a request other than the plain VGA model.
#pragma once

#include <cstdint>

#include "video/tbvga.h"

// Chooses the linear-frame-buffer or the banked path from the requested model
// and the mode's attributes, writes their report lines, sets the mode and
// installs the writers that fit its depth. A request for VGAXmode on a mode
// with a linear frame buffer takes neither path.
void SetUpVesaModel(TVesaScreen& screen, TVbeMemMode memMode, uint16_t mode);
