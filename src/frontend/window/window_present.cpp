// SPDX-License-Identifier: GPL-2.0-or-later
// Presenting a frame: the captured screen, packed for the display, drawn
// sharp into the window's surface or through the renderer.
#include "frontend/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "frontend/frame_trace.h"
#include "frontend/window/presenter.h"
#include "frontend/window/window_sdl.h"
#include "platform/capture/screen_capture.h"
#include "platform/machine/machine.h"

namespace frontend {

void WindowFrontend::Present(vpc::Machine& machine, bool whole) {
  Sdl& sdl = *sdl_;
  SDL_Surface* surface = nullptr;
  Packing packing;
  if (!sdl.gl && !sdl.renderer) {
    surface = SDL_GetWindowSurface(sdl.window.get());
    const std::optional<Packing> surface_packing =
        surface != nullptr ? PackingOf(*surface->format) : std::nullopt;
    if (!surface_packing) return;
    packing = *surface_packing;
  }
  vpc::ScreenImage& image = sdl.image;
  vpc::CaptureScreen(machine, image, vpc::CurrentTextCursor(machine));
  if (image.width <= 0 || image.height <= 0) return;
  const Size mode{image.width, image.height};
  constexpr uint8_t kBlack[3] = {0, 0, 0};
  const uint32_t border = packing.Pack(kBlack);
  // The surface still shows the last frame unless it was made anew (the
  // window was resized) or something else happened to the window.
  if (surface != nullptr) {
    whole = whole || surface != sdl.shown_surface ||
            Size{surface->w, surface->h} != sdl.shown_drawable || mode != sdl.shown_mode ||
            border != sdl.shown_border;
  }
  const std::vector<bool>& changed = sdl.changes.Take(image, whole);
  // A frame that shows the pixels and colours of the last one is not
  // presented at all.
  if (!sdl.changes.any()) return;
  // Through OpenGL the display applies the palette and scales.
  if (sdl.gl) {
    sdl.gl->Present(image, sdl.changes.pixels_changed(), options_.scaling);
    TraceFrame(machine);
    return;
  }
  std::vector<uint32_t>& pixels = sdl.pixels;
  pixels.resize(size_t(image.width) * size_t(image.height));
  std::array<uint32_t, 256> colours;
  if (image.indexed) {
    for (size_t i = 0; i < colours.size(); ++i)
      colours[i] = packing.Pack(&image.palette[i * 3]);
  }
  const size_t width = size_t(image.width);
  for (size_t y = 0; y < changed.size(); ++y) {
    if (!changed[y]) continue;
    uint32_t* out = &pixels[y * width];
    if (image.indexed) {
      const uint8_t* in = &image.pixels[y * width];
      for (size_t x = 0; x < width; ++x)
        out[x] = colours[in[x]];
    } else {
      const uint8_t* in = &image.pixels[y * width * 3];
      for (size_t x = 0; x < width; ++x)
        out[x] = packing.Pack(&in[x * 3]);
    }
  }
  static const std::vector<bool> every_row;  // none given: the whole surface
  if (surface != nullptr) {
    PresentOnSurface(*surface, mode, border, whole ? every_row : changed);
  } else {
    PresentWithRenderer(mode, changed);
  }
  TraceFrame(machine);
}

void WindowFrontend::PresentOnSurface(SDL_Surface& surface, Size mode, uint32_t border,
                                      const std::vector<bool>& changed_rows) {
  Sdl& sdl = *sdl_;
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
    sdl.shown_surface = nullptr;  // drawn whole next time
    return;
  }
  const Size drawable{surface.w, surface.h};
  const Rect placed = PlaceScreen(mode, drawable, options_.scaling);
  const RowBand band = DrawSharp(
      sdl.pixels, mode, {static_cast<uint32_t*>(surface.pixels), drawable, surface.pitch / 4},
      placed, border, sdl.sharp_steps, changed_rows);
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  sdl.shown_surface = &surface;
  sdl.shown_drawable = drawable;
  sdl.shown_mode = mode;
  sdl.shown_border = border;
  // Only the rows that changed go to the display.
  if (band.count == 0) return;
  const SDL_Rect rows{0, band.first, drawable.width, band.count};
  SDL_UpdateWindowSurfaceRects(sdl.window.get(), &rows, 1);
}

void WindowFrontend::PresentWithRenderer(Size mode, const std::vector<bool>& changed_rows) {
  Sdl& sdl = *sdl_;
  SDL_Renderer* renderer = sdl.renderer.get();
  const bool fresh = !sdl.source || sdl.source_size != mode;
  if (fresh) {
    sdl.source.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, mode.width, mode.height));
    if (!sdl.source) return;
    SDL_SetTextureScaleMode(sdl.source.get(), SDL_ScaleModeNearest);
    sdl.source_size = mode;
  }
  // Only the runs of changed rows go up to the texture, every row to a new one.
  const auto changed = [&](int y) { return fresh || changed_rows[size_t(y)]; };
  for (int y = 0; y < mode.height;) {
    if (!changed(y)) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < mode.height && changed(y))
      ++y;
    const SDL_Rect rows{0, first, mode.width, y - first};
    SDL_UpdateTexture(sdl.source.get(), &rows, &sdl.pixels[size_t(first) * size_t(mode.width)],
                      mode.width * 4);
  }

  Size drawable;
  SDL_GetRendererOutputSize(renderer, &drawable.width, &drawable.height);
  const Rect placed = PlaceScreen(mode, drawable, options_.scaling);
  const SDL_Rect target{placed.x, placed.y, placed.width, placed.height};

  // Sharp scaling: repeat each pixel a whole number of times (nearest
  // neighbour) to just above the target size, then shrink smoothly by less
  // than a pixel, so that edges stay crisp at any size and aspect.
  SDL_Texture* shown = sdl.source.get();
  const Size factors = PreScaleFactors(mode, {placed.width, placed.height}, sdl.max_texture);
  const Size enlarged{mode.width * factors.width, mode.height * factors.height};
  if (enlarged != Size{placed.width, placed.height} && sdl.target_textures) {
    if (!sdl.enlarged || sdl.enlarged_size != enlarged) {
      sdl.enlarged.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, enlarged.width,
                                           enlarged.height));
      if (sdl.enlarged) SDL_SetTextureScaleMode(sdl.enlarged.get(), SDL_ScaleModeLinear);
      sdl.enlarged_size = enlarged;
    }
    if (sdl.enlarged && SDL_SetRenderTarget(renderer, sdl.enlarged.get()) == 0) {
      SDL_RenderCopy(renderer, sdl.source.get(), nullptr, nullptr);
      SDL_SetRenderTarget(renderer, nullptr);
      shown = sdl.enlarged.get();
    }
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, shown, nullptr, &target);
  SDL_RenderPresent(renderer);
}

}  // namespace frontend
