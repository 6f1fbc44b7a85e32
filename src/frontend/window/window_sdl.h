// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's files share: SDL's objects with their owners, the
// packing of a window surface's pixels, and everything the window made with
// SDL (WindowFrontend::Sdl).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "frontend/frame_changes.h"
#include "frontend/window/gl_palette.h"
#include "frontend/window/input.h"
#include "frontend/window/presenter.h"
#include "frontend/window/window.h"
#include "platform/capture/screen_capture.h"

namespace frontend {

struct SdlDeleter {
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
  void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
  void operator()(SDL_GameController* p) const { SDL_GameControllerClose(p); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// Where a 32-bit pixel format with a byte for each channel keeps them.
struct Packing {
  int red_shift = 16;
  int green_shift = 8;
  int blue_shift = 0;
  uint32_t alpha = 0xFF000000u;

  uint32_t Pack(const uint8_t* rgb) const {
    return alpha | uint32_t{rgb[0]} << red_shift | uint32_t{rgb[1]} << green_shift |
           uint32_t{rgb[2]} << blue_shift;
  }
};

constexpr uint32_t kChannelMask = 0xFF;

// The packing of a surface's pixels, when each channel has a byte of its own.
inline std::optional<Packing> PackingOf(const SDL_PixelFormat& format) {
  const auto byte_channel = [](uint32_t mask, int shift) {
    return shift % 8 == 0 && mask == kChannelMask << shift;
  };
  if (format.BytesPerPixel != 4 || !byte_channel(format.Rmask, format.Rshift) ||
      !byte_channel(format.Gmask, format.Gshift) || !byte_channel(format.Bmask, format.Bshift)) {
    return std::nullopt;
  }
  return Packing{format.Rshift, format.Gshift, format.Bshift, format.Amask};
}

// SDL itself and everything made with it, destroyed in reverse order.
struct WindowFrontend::Sdl {
  // SDL_Quit runs last, after every member below is gone.
  struct Library {
    ~Library() { SDL_Quit(); }
  } library;
  SdlPtr<SDL_Window> window;
  // Without a renderer, frames are drawn by the CPU straight into the
  // window's surface (on X11, and where OpenGL would be rasterised on the
  // CPU anyway).
  SdlPtr<SDL_Renderer> renderer;
  // Or through OpenGL of our own, which applies the palette.
  std::unique_ptr<GlPalette> gl;
  bool target_textures = false;
  Size max_texture;
  // The mode's picture, drawn nearest-neighbour, and the whole-number
  // enlargement of it that is scaled smoothly into the window.
  SdlPtr<SDL_Texture> source;
  Size source_size;
  SdlPtr<SDL_Texture> enlarged;
  Size enlarged_size;
  // The frame's picture before scaling, packed for the display; only the
  // rows that `changes` finds changed are packed anew.
  std::vector<uint32_t> pixels;
  vpc::ScreenImage image;
  FrameChanges changes;
  SharpSteps sharp_steps;
  // How the window's surface was drawn last.
  const SDL_Surface* shown_surface = nullptr;
  Size shown_drawable;
  Size shown_mode;
  uint32_t shown_border = 0;
  std::vector<std::pair<SDL_JoystickID, SdlPtr<SDL_GameController>>> controllers;
  StickKeys stick;

  // The window is mapped with whatever was under it; it shows black until
  // the program's first frame.
  void ShowBlack() {
    if (gl) return;  // it showed black when it opened
    if (renderer) {
      SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
      SDL_RenderClear(renderer.get());
      SDL_RenderPresent(renderer.get());
      return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    if (surface == nullptr) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window.get());
  }
};

}  // namespace frontend
