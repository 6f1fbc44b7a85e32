// SPDX-License-Identifier: GPL-2.0-or-later
// The graphical phase of the main routine and the menu screen: the two
// fonts, the screen, the background picture, the highlight pulse and the
// menu loop.
#pragma once

#include <cstdint>

#include "font/menu_look.h"
#include "font/sfontvga.h"
#include "video/picture.h"
#include "video/tbvga.h"

// The base colour of the highlighted entry: the first colour of the ramp
// 240-255 that the pulse animates.
constexpr uint8_t kHighlightColour = 240;

// The pulse level; its three components are always equal.
struct TLevel {
  float red = 63.0f;
  float green = 63.0f;
  float blue = 63.0f;
};

extern TVesaScreen Screen;
extern tlogo Background;
// Index of the highlighted entry.
extern uint8_t CurrentEntry;
// Set by Escape; ends the menu loop.
extern bool QuitMenu;
// The BIOS tick count when the pulse last moved.
extern uint32_t LastTickCount;
// The step added to the level on each pulse tick. It starts as the default
// fade-up step, so a configured fade-up step takes over only from the first
// turn at the bottom of the pulse.
extern float CurrentStep;
extern TLevel Level;

// The main routine calls this first, before the configuration is read.
void NoteStartTicks();
// Fonts, video mode with the intro, ramps, background, menu screen and the
// menu loop; returns when Escape ends the loop.
void RunGraphicalPhase();
// Draws the complete menu screen and restores its colours.
void ShowMainMenu();
// True, storing the new count, when the BIOS tick count has changed.
bool TimeChanged1();
// One pulse tick: redraws the highlighted caption and moves the level.
void AdvancePulse();
// Acts on one key byte by its value alone.
void HandleMenuKey(uint8_t key);
// Until Escape: the pulse on every tick change, and one key byte per pass.
void MenuLoop();
// Text mode and the end of the program with exit code 0.
[[noreturn]] void LQuit();

// Tests: back to the state at program start.
void ResetMainMenu();
