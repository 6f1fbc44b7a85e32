// SPDX-License-Identifier: GPL-2.0-or-later
// What a run asks of its window: how the screen is scaled, the size it
// opens at, full screen, and where screenshots go. Shared by the program,
// which opens the window, and the window module itself.
#pragma once

#include <filesystem>

namespace frontend {

class InputRecording;

struct ScalingOptions {
  // Show every mode across a 4:3 face, as the monitors of the time did
  // (320x200 with pixels 1.2 times as tall as wide); off: square pixels.
  bool aspect = true;
  // Only whole multiples of the shown size.
  bool integer_scaling = false;
};

constexpr int kDefaultWindowScale = 3;

// Whether frames go through OpenGL, with the palette applied by the display
// (frontend/window/gl_palette.h). Auto: where the window has no surface in
// the host's own memory (X11 gives one) and a graphics card, not the CPU,
// carries OpenGL out.
enum class OpenGlUse { Auto, On, Off };

struct WindowOptions {
  ScalingOptions scaling;
  // The window opens at this multiple of 320x200 as shown (960x720 at 4:3).
  int scale = kDefaultWindowScale;
  bool fullscreen = false;
  OpenGlUse opengl = OpenGlUse::Auto;
  std::filesystem::path screenshot_folder;
  // What the user does in the window goes here too (the program owns it and
  // keeps it past the window), unless it is nullptr.
  InputRecording* recording = nullptr;
};

}  // namespace frontend
