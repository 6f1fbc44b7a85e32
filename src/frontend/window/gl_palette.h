// SPDX-License-Identifier: GPL-2.0-or-later
// Presenting through OpenGL with the palette applied by the display: the
// mode's pixels go up as an 8-bit index texture only when they change, the
// 256 colours as a 256x1 texture, and a shader looks each pixel's colour up
// and scales the picture sharply. A frame in which only the palette moved
// (the highlight's pulse) then costs 768 bytes and a quad, however large
// the window is.
#pragma once

#include <memory>
#include <string>

#include "frontend/window/presenter.h"
#include "platform/capture/screen_capture.h"

struct SDL_Window;

namespace frontend {

// Whether the current OpenGL context is carried out by the CPU (no graphics
// card, as under Xvfb).
bool CpuCarriesOutOpenGl();

class GlPalette {
 public:
  // Makes an OpenGL context for `window` (made with SDL_WINDOW_OPENGL) and
  // what the shader needs, and shows black; nullptr with `error` set when
  // the display has no OpenGL 2.0 to give.
  static std::unique_ptr<GlPalette> Open(SDL_Window* window, std::string& error);
  ~GlPalette();
  GlPalette(const GlPalette&) = delete;
  GlPalette& operator=(const GlPalette&) = delete;

  // Whether its OpenGL is carried out by the CPU (CpuCarriesOutOpenGl, as
  // it was when the context was made).
  bool RasterisedOnTheCpu() const;

  // Draws `image` letterboxed into the window and shows it. Only what
  // changed since the last frame goes up: the pixels when `pixels_changed`
  // (or the mode changed), the colours when they differ from the last.
  void Present(const vpc::ScreenImage& image, bool pixels_changed, const ScalingOptions& scaling);

 private:
  struct State;
  explicit GlPalette(std::unique_ptr<State> state);
  // Until the program's first frame.
  void ShowBlack();
  std::unique_ptr<State> state_;
};

}  // namespace frontend
