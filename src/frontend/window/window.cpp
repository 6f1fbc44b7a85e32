#include "frontend/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "frontend/frame_trace.h"
#include "frontend/headless.h"
#include "frontend/window/input.h"
#include "frontend/window/screenshot.h"
#include "frontend/window/x11_errors.h"
#include "platform/bios_data_area.h"
#include "platform/machine.h"
#include "platform/screen_capture.h"

namespace frontend {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Events are taken at most this often while the program keeps pumping; a
// key waits at most this long, far below a frame.
constexpr milliseconds kEventPollInterval{1};
// Used when the display does not say its refresh rate.
constexpr int kFallbackRefreshHz = 60;
// The VGA's text cursor changes between shown and hidden every 8 frames of
// its 70 Hz display.
constexpr nanoseconds kCursorHalfPeriod{8 * 1'000'000'000LL / 70};
// The cursor's default shape on a 16-line character cell: scan lines 13
// and 14, an underline.
constexpr int kCursorFirstLineFromBottom = 3;
constexpr int kCursorLines = 2;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr uint8_t kForegroundMask = 0x0F;

struct SdlDeleter {
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
  void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
  void operator()(SDL_GameController* p) const { SDL_GameControllerClose(p); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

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
  const std::string_view name = info.name;
  if (!name.starts_with("opengl")) return false;
  constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = get_string != nullptr ? get_string(kGlRenderer) : nullptr;
  if (text == nullptr) return false;
  const std::string_view gl_renderer = reinterpret_cast<const char*>(text);
  for (const std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
    if (gl_renderer.find(cpu) != std::string_view::npos) return true;
  }
  return false;
}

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
std::optional<Packing> PackingOf(const SDL_PixelFormat& format) {
  const auto byte_channel = [](uint32_t mask, int shift) {
    return shift % 8 == 0 && mask == kChannelMask << shift;
  };
  if (format.BytesPerPixel != 4 || !byte_channel(format.Rmask, format.Rshift) ||
      !byte_channel(format.Gmask, format.Gshift) || !byte_channel(format.Bmask, format.Bshift)) {
    return std::nullopt;
  }
  return Packing{format.Rshift, format.Gshift, format.Bshift, format.Amask};
}

// Asks for the window's surface in the host's own memory, drawn to the
// display without OpenGL; true when our scaler can draw into its pixels.
bool SurfaceUsable(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface != nullptr && PackingOf(*surface->format);
}

}  // namespace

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
  bool target_textures = false;
  Size max_texture;
  // The mode's picture, drawn nearest-neighbour, and the whole-number
  // enlargement of it that is scaled smoothly into the window.
  SdlPtr<SDL_Texture> source;
  Size source_size;
  SdlPtr<SDL_Texture> enlarged;
  Size enlarged_size;
  std::vector<uint32_t> pixels;
  vpc::ScreenImage image;
  // What the window's surface shows: the frame's picture before scaling,
  // and how it was drawn.
  std::vector<uint32_t> shown_pixels;
  const SDL_Surface* shown_surface = nullptr;
  Size shown_drawable;
  Size shown_mode;
  uint32_t shown_border = 0;
  std::vector<std::pair<SDL_JoystickID, SdlPtr<SDL_GameController>>> controllers;
  StickKeys stick;
  std::optional<ScreenshotFolder> screenshots;

  // The window is mapped with whatever was under it; it shows black until
  // the program's first frame.
  void ShowBlack() {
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

std::unique_ptr<WindowFrontend> WindowFrontend::Open(const WindowOptions& options,
                                                     HeadlessFrontend* script, std::string& error) {
  // The host's signals keep their usual meaning instead of becoming a
  // request to close the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // With X alone there is nothing else to try (and probing for Wayland
  // prints errors where there is none).
  const bool driver_chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!driver_chosen && (wayland == nullptr || *wayland == '\0')) {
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
  if (!driver_chosen && name != "x11" && name != "wayland") {
    error = "no X11 or Wayland display could be reached";
    return nullptr;
  }
  SDL_Rect usable{};
  Size usable_size;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) usable_size = {usable.w, usable.h};
  const Size size = OpeningWindowSize(options.scale, options.scaling, usable_size);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  sdl->window.reset(SDL_CreateWindow("vkstrt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     size.width, size.height, flags));
  if (!sdl->window) {
    error = SdlError();
    return nullptr;
  }
  // On X11 the window's surface holds the window's own pixels (X scales
  // nothing, so it is sharp at any DPI) and reaches the X server through
  // shared memory: our scaler redraws only the rows that changed, one pass a
  // frame, and no OpenGL context is made, whose creation alone takes longer
  // than the rest of the start-up.
  bool on_surface = name == "x11" && SurfaceUsable(sdl->window.get());
  if (!on_surface) {
    // No vsync: a presented frame must never hold the program up; frames
    // are paced by the display's refresh rate instead.
    sdl->renderer.reset(SDL_CreateRenderer(sdl->window.get(), -1, 0));
    if (!sdl->renderer) {
      error = SdlError();
      return nullptr;
    }
    if (RasterisedOnTheCpu(sdl->renderer.get())) {
      sdl->renderer.reset();
      on_surface = SurfaceUsable(sdl->window.get());
      if (!on_surface) {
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
  sdl->screenshots.emplace(options.screenshot_folder);
  return std::unique_ptr<WindowFrontend>(new WindowFrontend(options, script, std::move(sdl)));
}

WindowFrontend::WindowFrontend(const WindowOptions& options, HeadlessFrontend* script,
                               std::unique_ptr<Sdl> sdl)
    : options_(options), script_(script), sdl_(std::move(sdl)), blink_start_(Clock::now()) {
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

void WindowFrontend::Pump(vpc::Machine& machine) {
  const Clock::time_point now = Clock::now();
  if (now >= next_event_poll_) {
    next_event_poll_ = now + kEventPollInterval;
    TakeEvents(machine);
  }
  if (script_ != nullptr) script_->Pump(machine);
  PresentIfDue(machine, now, ProgramState::Busy);
}

void WindowFrontend::WaitUntil(vpc::Machine& machine, Clock::time_point deadline) {
  for (;;) {
    Clock::time_point now = Clock::now();
    PresentIfDue(machine, now, ProgramState::Waiting);
    if (now >= deadline) return;
    const Clock::time_point wake = std::min(deadline, NextFrameWake(machine, now));
    const auto timeout = std::chrono::duration_cast<milliseconds>(wake - now);
    if (timeout.count() == 0) {
      // Less than a millisecond: SDL's timeout cannot say it; a plain sleep
      // keeps the tick on time.
      std::this_thread::sleep_until(wake);
      continue;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout.count())) == 1) {
      const bool key = Handle(machine, event);
      if (TakeEvents(machine) || key) return;
    }
  }
}

void WindowFrontend::ProgramStarting(vpc::Machine& machine) {
  // The screen as the program leaves it, while the started one runs.
  next_frame_allowed_ = Clock::time_point{};
  PresentIfDue(machine, Clock::now(), ProgramState::Waiting);
  in_program_ = true;
  keyboard_was_grabbed_ = SDL_GetWindowKeyboardGrab(sdl_->window.get()) == SDL_TRUE;
  SDL_SetWindowKeyboardGrab(sdl_->window.get(), SDL_FALSE);
  SDL_StopTextInput();
}

void WindowFrontend::ProgramEnded(vpc::Machine&) {
  // Keys typed while the program ran were meant for it.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  SDL_StartTextInput();
  if (keyboard_was_grabbed_) SDL_SetWindowKeyboardGrab(sdl_->window.get(), SDL_TRUE);
  in_program_ = false;
  const Clock::time_point now = Clock::now();
  redraw_ = true;
  change_seen_.reset();
  next_frame_allowed_ = now;
  next_event_poll_ = now;
  blink_start_ = now;
}

bool WindowFrontend::TakeEvents(vpc::Machine& machine) {
  bool key = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1)
    key |= Handle(machine, event);
  return key;
}

bool WindowFrontend::Handle(vpc::Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      machine.Stop(0, "");
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) machine.Stop(0, "");
      redraw_ = true;  // resized, exposed, moved to another screen ...
      return false;
    case SDL_KEYDOWN: {
      const auto modifiers = static_cast<uint16_t>(event.key.keysym.mod);
      switch (CommandForKeyDown(event.key.keysym.sym, modifiers)) {
        case WindowCommand::ToggleFullScreen:
          if (event.key.repeat == 0) ToggleFullScreen();
          return false;
        case WindowCommand::Screenshot:
          if (event.key.repeat == 0) TakeScreenshot(machine);
          return false;
        case WindowCommand::None:
          break;
      }
      const auto key = KeyForKeyDown(event.key.keysym.sym, modifiers);
      return key && Push(machine, *key);
    }
    case SDL_TEXTINPUT: {
      bool pushed = false;
      for (const vpc::KeyStroke& key : KeysForText(event.text.text))
        pushed |= Push(machine, key);
      return pushed;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        sdl_->controllers.emplace_back(id, SdlPtr<SDL_GameController>(controller));
      }
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(sdl_->controllers,
                    [&](const auto& entry) { return entry.first == event.cdevice.which; });
      return false;
    case SDL_CONTROLLERBUTTONDOWN: {
      const auto key = KeyForControllerButton(event.cbutton.button);
      return key && Push(machine, *key);
    }
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        const auto key = sdl_->stick.Move(event.caxis.value);
        return key && Push(machine, *key);
      }
      return false;
    default:
      return false;
  }
}

bool WindowFrontend::Push(vpc::Machine& machine, vpc::KeyStroke key) {
  if (in_program_) return false;
  TraceKey(key);
  // A full buffer drops the key, as the BIOS does (with a beep).
  return machine.keyboard().Push(key);
}

void WindowFrontend::ToggleFullScreen() {
  SDL_Window* window = sdl_->window.get();
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  redraw_ = true;
}

void WindowFrontend::TakeScreenshot(vpc::Machine& machine) {
  std::string error;
  if (const auto file = sdl_->screenshots->Write(vpc::CaptureScreen(machine), error)) {
    std::cerr << "vkstrt: screenshot written to " << file->string() << '\n';
  } else {
    std::cerr << "vkstrt: cannot write a screenshot: " << error << '\n';
  }
}

bool WindowFrontend::CursorShown(Clock::time_point now) const {
  return (now - blink_start_) / kCursorHalfPeriod % 2 == 0;
}

bool WindowFrontend::FrameChanged(vpc::Machine& machine, Clock::time_point now) {
  if (redraw_ || machine.card().generation() != shown_generation_) return true;
  if (machine.card().display().kind != vpc::DisplayKind::Text) return false;
  return CursorShown(now) != shown_cursor_ ||
         machine.Read16(vpc::kBdaCursorPage0) != shown_cursor_cell_;
}

WindowFrontend::Clock::time_point WindowFrontend::NextFrameWake(vpc::Machine& machine,
                                                                Clock::time_point now) const {
  if (redraw_ || machine.card().generation() != shown_generation_) {
    return std::max(now, next_frame_allowed_);
  }
  if (machine.card().display().kind != vpc::DisplayKind::Text) return Clock::time_point::max();
  const auto phases = (now - blink_start_) / kCursorHalfPeriod + 1;
  return std::max(blink_start_ + phases * kCursorHalfPeriod, next_frame_allowed_);
}

void WindowFrontend::PresentIfDue(vpc::Machine& machine, Clock::time_point now,
                                  ProgramState state) {
  if (!FrameChanged(machine, now)) return;
  if (!change_seen_) change_seen_ = now;
  // A busy program is most likely still drawing: its picture is shown when
  // it stops to wait, or once it has kept the change from the screen for a
  // whole frame.
  if (now < next_frame_allowed_) return;
  if (state == ProgramState::Busy && now - *change_seen_ < frame_interval_) return;
  change_seen_.reset();
  // Read the state before drawing, so that a change made meanwhile shows
  // on the next frame.
  const bool whole = redraw_;
  redraw_ = false;
  shown_generation_ = machine.card().generation();
  shown_cursor_ = CursorShown(now);
  shown_cursor_cell_ = machine.Read16(vpc::kBdaCursorPage0);
  next_frame_allowed_ = now + frame_interval_;
  Present(machine, whole);
}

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
  const bool text = machine.card().display().kind == vpc::DisplayKind::Text;
  if (text && shown_cursor_) {
    const int column = shown_cursor_cell_ & 0xFF;
    const int row = shown_cursor_cell_ >> 8;
    const int cell_width = image.width / kTextColumns;
    const int cell_height = image.height / kTextRows;
    if (column < kTextColumns && row < kTextRows) {
      const uint32_t cell = vpc::kTextScreen + machine.card().display().start_offset +
                            uint32_t(row * kTextColumns + column) * 2;
      const uint8_t colour = machine.Read8(cell + 1) & kForegroundMask;
      const uint32_t packed = packing.Pack(&image.palette[colour * 3u]);
      for (int line = 0; line < kCursorLines; ++line) {
        const int y = (row + 1) * cell_height - kCursorFirstLineFromBottom + line;
        std::fill_n(&pixels[size_t(y) * size_t(image.width) + size_t(column * cell_width)],
                    cell_width, packed);
      }
    }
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
