// SPDX-License-Identifier: GPL-2.0-or-later
// Bringing the window up: SDL, the window, and the way frames reach it (the
// window's surface, or a renderer).
#include "frontend/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/window/gl_palette.h"
#include "frontend/window/presenter.h"
#include "frontend/window/window_sdl.h"
#include "frontend/window/x11_errors.h"

namespace frontend {
namespace {

// Used when the display does not say its refresh rate.
constexpr int kFallbackRefreshHz = 60;

std::string SdlError() {
  const char* text = SDL_GetError();
  return text != nullptr && *text != '\0' ? text : "unknown SDL error";
}

// True when the renderer draws with OpenGL that a CPU rasteriser carries out
// (no graphics card, as under Xvfb): SDL's own software renderer then costs
// a fraction of what emulating the GPU does.
bool RasterisedOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  return std::string_view(info.name).starts_with("opengl") && CpuCarriesOutOpenGl();
}

// Asks for the window's surface in the host's own memory, drawn to the
// display without OpenGL; true when our scaler can draw into its pixels.
bool SurfaceUsable(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface != nullptr && PackingOf(*surface->format);
}

// Whether this SDL was built with the video driver `wanted`.
bool HasVideoDriver(std::string_view wanted) {
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver != nullptr && driver == wanted) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<WindowFrontend> WindowFrontend::Open(const WindowOptions& options,
                                                     HeadlessFrontend* script, std::string& error) {
  // The host's signals keep their usual meaning instead of becoming a
  // request to close the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // With X alone there is nothing else to try (and probing for Wayland
  // prints errors where there is none). An SDL without X (on Windows) has
  // its one desktop driver.
  const bool driver_chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!driver_chosen && (wayland == nullptr || *wayland == '\0') && HasVideoDriver("x11")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  IgnoreMessagesToWindowsThatAreGone();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SdlError();
    SDL_Quit();
    return nullptr;
  }
  // Without controller support the keyboard still works. Controllers found
  // arrive as events.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  auto sdl = std::make_unique<Sdl>();
  // Failing to reach the desktop, SDL falls back on drivers that show
  // nothing (offscreen); such a window is no window, unless asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver != nullptr ? driver : "";
  if (!driver_chosen && name != "x11" && name != "wayland" && name != "windows") {
    error = "no X11 or Wayland display could be reached";
    return nullptr;
  }
  SDL_Rect usable{};
  Size usable_size;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) usable_size = {usable.w, usable.h};
  const Size size = OpeningWindowSize(options.scale, options.scaling, usable_size);
  // On X11 the window's surface is the cheaper way unless asked otherwise
  // (see below); elsewhere SDL's renderer would use the graphics card
  // anyway, and our own OpenGL leaves it the palette too.
  const bool on_x11 = name == "x11";
  const bool try_gl =
      options.opengl == OpenGlUse::On || (options.opengl == OpenGlUse::Auto && !on_x11);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (try_gl) flags |= SDL_WINDOW_OPENGL;
  sdl->window.reset(SDL_CreateWindow("vkstrt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     size.width, size.height, flags));
  if (!sdl->window) {
    error = SdlError();
    return nullptr;
  }
  if (try_gl) {
    std::string gl_error;
    sdl->gl = GlPalette::Open(sdl->window.get(), gl_error);
    // Emulating a graphics card on the CPU costs more than our own scaler.
    if (sdl->gl && options.opengl == OpenGlUse::Auto && sdl->gl->RasterisedOnTheCpu())
      sdl->gl.reset();
    if (!sdl->gl && options.opengl == OpenGlUse::On) {
      error = "OpenGL: " + gl_error;
      return nullptr;
    }
  }
  // On X11 the window's surface holds the window's own pixels (X scales
  // nothing, so it is sharp at any DPI) and reaches the X server through
  // shared memory: our scaler redraws only the rows that changed, one pass a
  // frame, and no OpenGL context is made, whose creation alone takes longer
  // than the rest of the start-up.
  if (!sdl->gl && !(on_x11 && SurfaceUsable(sdl->window.get()))) {
    // No vsync: a presented frame must never hold the program up; frames
    // are paced by the display's refresh rate instead.
    sdl->renderer.reset(SDL_CreateRenderer(sdl->window.get(), -1, 0));
    if (!sdl->renderer) {
      error = SdlError();
      return nullptr;
    }
    if (RasterisedOnTheCpu(sdl->renderer.get())) {
      sdl->renderer.reset();
      if (!SurfaceUsable(sdl->window.get())) {
        sdl->renderer.reset(SDL_CreateRenderer(sdl->window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!sdl->renderer) {
          error = SdlError();
          return nullptr;
        }
      }
    }
  }
  SDL_RendererInfo info{};
  if (sdl->renderer && SDL_GetRendererInfo(sdl->renderer.get(), &info) == 0) {
    sdl->target_textures = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    sdl->max_texture = {info.max_texture_width, info.max_texture_height};
  }
  if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  sdl->ShowBlack();
  return std::unique_ptr<WindowFrontend>(new WindowFrontend(options, script, std::move(sdl)));
}

WindowFrontend::WindowFrontend(const WindowOptions& options, HeadlessFrontend* script,
                               std::unique_ptr<Sdl> sdl)
    : options_(options),
      script_(script),
      sdl_(std::move(sdl)),
      captures_(options.screenshot_folder, options.recording) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(sdl_->window.get());
  const int refresh_hz =
      SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0
          ? mode.refresh_rate
          : kFallbackRefreshHz;
  frame_interval_ =
      std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / refresh_hz;
}

WindowFrontend::~WindowFrontend() = default;

}  // namespace frontend
