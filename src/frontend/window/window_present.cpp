// Presenting a frame: the captured screen, packed for the display, drawn
// sharp into the window's surface or through the renderer.
#include "frontend/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "frontend/frame_trace.h"
#include "frontend/window/presenter.h"
#include "frontend/window/window_sdl.h"
#include "platform/machine.h"
#include "platform/screen_capture.h"

namespace frontend {

void WindowFrontend::Present(vpc::Machine& machine, bool whole) {
  Sdl& sdl = *sdl_;
  SDL_Surface* surface = nullptr;
  Packing packing;
  if (!sdl.renderer) {
    surface = SDL_GetWindowSurface(sdl.window.get());
    const std::optional<Packing> surface_packing =
        surface != nullptr ? PackingOf(*surface->format) : std::nullopt;
    if (!surface_packing) return;
    packing = *surface_packing;
  }
  vpc::ScreenImage& image = sdl.image;
  vpc::CaptureScreen(machine, image);
  if (image.width <= 0 || image.height <= 0) return;
  std::vector<uint32_t>& pixels = sdl.pixels;
  pixels.resize(size_t(image.width) * size_t(image.height));
  if (image.indexed) {
    std::array<uint32_t, 256> colours;
    for (size_t i = 0; i < colours.size(); ++i)
      colours[i] = packing.Pack(&image.palette[i * 3]);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = colours[image.pixels[i]];
  } else {
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = packing.Pack(&image.pixels[i * 3]);
  }
  const Size mode{image.width, image.height};
  if (surface != nullptr) {
    constexpr uint8_t kBlack[3] = {0, 0, 0};
    PresentOnSurface(*surface, mode, packing.Pack(kBlack), whole);
  } else {
    PresentWithRenderer(mode);
  }
  TraceFrame(machine);
}

void WindowFrontend::PresentOnSurface(SDL_Surface& surface, Size mode, uint32_t border,
                                      bool whole) {
  Sdl& sdl = *sdl_;
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return;
  const Size drawable{surface.w, surface.h};
  const Rect placed = PlaceScreen(mode, drawable, options_.scaling);
  // The surface still shows the last frame unless it was made anew (the
  // window was resized) or something else happened to the window.
  const bool same_surface = &surface == sdl.shown_surface && drawable == sdl.shown_drawable &&
                            mode == sdl.shown_mode && border == sdl.shown_border;
  const std::span<const uint32_t> previous =
      whole || !same_surface ? std::span<const uint32_t>{} : sdl.shown_pixels;
  const RowBand band = DrawSharp(
      sdl.pixels, mode, {static_cast<uint32_t*>(surface.pixels), drawable, surface.pitch / 4},
      placed, border, previous);
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  sdl.shown_surface = &surface;
  sdl.shown_drawable = drawable;
  sdl.shown_mode = mode;
  sdl.shown_border = border;
  sdl.shown_pixels.swap(sdl.pixels);
  // Only the rows that changed go to the display.
  if (band.count == 0) return;
  const SDL_Rect rows{0, band.first, drawable.width, band.count};
  SDL_UpdateWindowSurfaceRects(sdl.window.get(), &rows, 1);
}

void WindowFrontend::PresentWithRenderer(Size mode) {
  Sdl& sdl = *sdl_;
  SDL_Renderer* renderer = sdl.renderer.get();
  if (!sdl.source || sdl.source_size != mode) {
    sdl.source.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, mode.width, mode.height));
    if (!sdl.source) return;
    SDL_SetTextureScaleMode(sdl.source.get(), SDL_ScaleModeNearest);
    sdl.source_size = mode;
  }
  SDL_UpdateTexture(sdl.source.get(), nullptr, sdl.pixels.data(), mode.width * 4);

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
