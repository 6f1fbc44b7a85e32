// SPDX-License-Identifier: GPL-2.0-or-later
// The window front-end (SDL2): shows what the emulated card shows, turns the
// host's keys and game controllers into BIOS keystrokes, and sleeps on the
// window's events while the program waits. It is built into the window
// module (frontend/window_module.h), with everything else in this folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/player_captures.h"
#include "frontend/window/presenter.h"
#include "frontend/window_options.h"
#include "platform/bios/keyboard.h"
#include "platform/capture/screen_capture.h"
#include "platform/machine/frontend_hooks.h"

union SDL_Event;
struct SDL_Surface;

namespace frontend {

class HeadlessFrontend;
enum class WindowCommand;  // frontend/window/input.h

class WindowFrontend : public vpc::FrontendHooks {
 public:
  // Opens the window. `script`, when given, runs an input script's steps
  // alongside the window's own input and must outlive the window. nullptr
  // with `error` set when SDL finds no display to open it on.
  static std::unique_ptr<WindowFrontend> Open(const WindowOptions& options,
                                              HeadlessFrontend* script, std::string& error);
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  // Takes the window's events (about once a millisecond at most), runs the
  // script's due steps, and presents a frame when the screen changed: a
  // busy program's once it has kept the change from the screen for a frame,
  // since it is most likely still drawing.
  void Pump(vpc::Machine& machine) override;
  // Gives the keys, screenshots and captures held while the program was
  // busy, and the script's due steps.
  bool GiveInput(vpc::Machine& machine) override;
  // The window can always give input until it is closed, which ends the run.
  bool InputMayCome() const override { return true; }
  // Presents what changed, then sleeps on the window's events until the
  // deadline or until something is held for the program (a keystroke, a
  // screenshot), waking only to present a frame that fell due.
  bool WaitUntil(vpc::Machine& machine, std::chrono::steady_clock::time_point deadline) override;
  // While a started program runs, keys typed in the window are its own
  // business, not the launcher's: they are dropped and the keyboard is
  // released; afterwards the window redraws and its frame timing restarts.
  void ProgramStarting(vpc::Machine& machine) override;
  void ProgramEnded(vpc::Machine& machine) override;
  // While the launcher is busy (a long copy): the window's events, a capture
  // that is due, a frame that fell due; not the script's steps.
  void ServeWhileBusy(vpc::Machine& machine) override;
  void RunEnded(vpc::Machine& machine) override;

 private:
  struct Sdl;
  using Clock = std::chrono::steady_clock;

  WindowFrontend(const WindowOptions& options, HeadlessFrontend* script, std::unique_ptr<Sdl> sdl);

  // Handles every waiting event.
  void TakeEvents(vpc::Machine& machine);
  void Handle(vpc::Machine& machine, const SDL_Event& event);
  void Command(vpc::Machine& machine, WindowCommand command);
  // What waits for the program's next wait: a key, or a screenshot or
  // capture to take then.
  struct Held {
    enum class Kind { Key, Screenshot, Capture };
    Kind kind;
    vpc::KeyStroke key;
  };
  // A key for the program, held until it waits (see held_).
  void Hold(vpc::KeyStroke key);
  void HoldForTheProgram(Held held);
  // Gives a held key; true when the BIOS buffer took it.
  bool Give(vpc::Machine& machine, vpc::KeyStroke key);
  // Gives what was held; true when a key was given.
  bool GiveHeld(vpc::Machine& machine);
  // Takes a held screenshot or capture.
  void Take(vpc::Machine& machine, const Held& held);
  // Something is held for the program's next wait.
  bool Holds() const;
  void ToggleFullScreen();
  void TakeScreenshot(vpc::Machine& machine);
  // The capture key: a capture of the next five seconds, unless one runs
  // already.
  void StartCapture(vpc::Machine& machine);
  void PumpCapture(vpc::Machine& machine);
  // What PumpCapture or the run's end gave: the file written, or why not.
  void SayCaptureEnded(const std::optional<std::filesystem::path>& file, const std::string& error);

  // "vkstrt - copying NAME..." while the launcher's work has taken a
  // second, "vkstrt" again once it is over.
  void ShowActivity(vpc::Machine& machine, Clock::time_point now);
  // What the next frame would show has changed since the last one.
  bool FrameChanged(vpc::Machine& machine);
  enum class ProgramState { Busy, Waiting };
  void PresentIfDue(vpc::Machine& machine, Clock::time_point now, ProgramState state);
  // `whole`: the window may no longer show the last frame.
  void Present(vpc::Machine& machine, bool whole);
  // `changed_rows`: one a row of the mode, or none when the surface may no
  // longer show the last frame.
  void PresentOnSurface(SDL_Surface& surface, Size mode, uint32_t border,
                        const std::vector<bool>& changed_rows);
  // `changed_rows`: one a row of the mode; only those go up to the texture.
  void PresentWithRenderer(Size mode, const std::vector<bool>& changed_rows);
  // The earliest moment at which the picture may need presenting again.
  Clock::time_point NextFrameWake(vpc::Machine& machine, Clock::time_point now) const;

  WindowOptions options_;
  HeadlessFrontend* script_;
  std::unique_ptr<Sdl> sdl_;
  bool in_program_ = false;
  // Within GiveInput: the program waits.
  bool at_rest_ = false;
  // Within ServeWhileBusy.
  bool busy_in_dos_ = false;
  // Held while the program works, in the order they came.
  std::deque<Held> held_;
  bool keyboard_was_grabbed_ = false;
  PlayerCaptures captures_;
  // The program gets keys only while it waits (at rest), and screenshots
  // and captures are taken then, having done all it does at that moment:
  // a key that comes while it works is held until it waits. So a recording
  // stamps each with the clock's tick at that moment, and a replay gives it
  // when the program waits in that tick. While the program is busy in the
  // DOS services (a long copy), a screenshot or capture is taken at once,
  // stamped with the tick whose work the screen shows
  // (vpc::Machine::TickOnScreen).
  uint64_t StampOfScreen(vpc::Machine& machine) const;

  Clock::time_point next_event_poll_{};
  Clock::duration frame_interval_;
  Clock::time_point next_frame_allowed_{};
  // When the picture first differed from the one shown.
  std::optional<Clock::time_point> change_seen_;
  std::string title_ = "vkstrt";
  bool title_busy_ = false;
  // A key was given since the last frame: the next one, once the program
  // waits, is presented without waiting for its slot.
  bool key_shown_next_ = false;
  // What the last presented frame showed.
  bool redraw_ = true;
  uint64_t shown_generation_ = 0;
  vpc::TextCursor shown_cursor_;
};

}  // namespace frontend
