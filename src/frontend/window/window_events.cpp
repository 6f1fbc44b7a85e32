// SPDX-License-Identifier: GPL-2.0-or-later
// The window's events: keys and game controllers become BIOS keystrokes,
// the window's own keys toggle full screen and take screenshots, closing the
// window ends the run; while a started program runs the keys are its own.
#include "frontend/window/window.h"

#include <SDL.h>

#include <iostream>
#include <string>

#include "frontend/frame_trace.h"
#include "frontend/input_recording.h"
#include "frontend/window/input.h"
#include "frontend/window/window_sdl.h"
#include "platform/capture/screen_capture.h"
#include "platform/machine/machine.h"

namespace frontend {

// The zero deadline and ProgramState::Waiting get past both delays in PresentIfDue, so a changed
// screen is shown at once. The keyboard grab is then remembered and released and text input
// stopped, until ProgramEnded puts them back; in_program_ makes Push refuse keys meanwhile.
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
  // Flushing drops only events already queued, hence the pump before it. The range covers key
  // presses, releases and typed text; window and controller events stay queued.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  SDL_StartTextInput();
  if (keyboard_was_grabbed_) SDL_SetWindowKeyboardGrab(sdl_->window.get(), SDL_TRUE);
  in_program_ = false;
  const Clock::time_point now = Clock::now();
  // The next frame is drawn whole, free of deadlines set before the program ran, and a change
  // noted back then does not count towards the delay for a busy program.
  redraw_ = true;
  change_seen_.reset();
  next_frame_allowed_ = now;
  next_event_poll_ = now;
}

void WindowFrontend::TakeEvents(vpc::Machine& machine) {
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1)
    Handle(machine, event);
}

void WindowFrontend::Handle(vpc::Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      machine.Stop(0, "");
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) machine.Stop(0, "");
      redraw_ = true;  // resized, exposed, moved to another screen ...
      return;
    case SDL_KEYDOWN: {
      const auto modifiers = static_cast<uint16_t>(event.key.keysym.mod);
      const WindowCommand command = CommandForKeyDown(event.key.keysym.sym, modifiers);
      if (command != WindowCommand::None) {
        if (event.key.repeat == 0) Command(machine, command);
        return;
      }
      if (const auto key = KeyForKeyDown(event.key.keysym.sym, modifiers)) Hold(*key);
      return;
    }
    case SDL_TEXTINPUT:
      for (const vpc::KeyStroke& key : KeysForText(event.text.text))
        Hold(key);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        sdl_->controllers.emplace_back(id, SdlPtr<SDL_GameController>(controller));
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(sdl_->controllers,
                    [&](const auto& entry) { return entry.first == event.cdevice.which; });
      return;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const auto key = KeyForControllerButton(event.cbutton.button)) Hold(*key);
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        if (const auto key = sdl_->stick.Move(event.caxis.value)) Hold(*key);
      }
      return;
    default:
      return;
  }
}

void WindowFrontend::Command(vpc::Machine& machine, WindowCommand command) {
  switch (command) {
    case WindowCommand::ToggleFullScreen:
      ToggleFullScreen();
      return;
    case WindowCommand::Screenshot:
    case WindowCommand::Capture: {
      const Held held{
          command == WindowCommand::Screenshot ? Held::Kind::Screenshot : Held::Kind::Capture, {}};
      // Taken once the program waits; at once while it is busy in the DOS
      // services, which may last long.
      if (busy_in_dos_) {
        Take(machine, held);
      } else {
        HoldForTheProgram(held);
      }
      return;
    }
    case WindowCommand::None:
      return;
  }
}

void WindowFrontend::Hold(vpc::KeyStroke key) {
  if (!in_program_) HoldForTheProgram({Held::Kind::Key, key});
}

void WindowFrontend::HoldForTheProgram(Held held) {
  // As many keys as the BIOS buffer holds (it drops the rest, as it would),
  // and a few screenshots and captures between them.
  constexpr size_t kHeldAtMost = 15 + 8;
  if (held_.size() < kHeldAtMost) held_.push_back(held);
}

bool WindowFrontend::Give(vpc::Machine& machine, vpc::KeyStroke key) {
  TraceKey(key);
  // A full buffer drops the key, as the BIOS does (with a beep).
  if (!machine.keyboard().Push(key)) return false;
  key_shown_next_ = true;
  if (options_.recording != nullptr) {
    options_.recording->Key(key, vpc::Clock::TickAt(machine.VirtualNow()));
  }
  return true;
}

bool WindowFrontend::GiveHeld(vpc::Machine& machine) {
  // In the order they came, up to a key: the program takes that before it
  // waits again, and what came after it waits for that (as a replay gives
  // one step at each wait).
  while (!held_.empty()) {
    const Held held = held_.front();
    held_.pop_front();
    if (held.kind != Held::Kind::Key) {
      Take(machine, held);
    } else if (Give(machine, held.key)) {
      return true;
    }
  }
  return false;
}

void WindowFrontend::Take(vpc::Machine& machine, const Held& held) {
  if (held.kind == Held::Kind::Screenshot) TakeScreenshot(machine);
  if (held.kind == Held::Kind::Capture) StartCapture(machine);
}

void WindowFrontend::ToggleFullScreen() {
  SDL_Window* window = sdl_->window.get();
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so either kind of full
  // screen passes this test.
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  redraw_ = true;
}

void WindowFrontend::TakeScreenshot(vpc::Machine& machine) {
  std::string error;
  if (const auto file = captures_.Shot(machine, StampOfScreen(machine), error)) {
    std::cerr << "vkstrt: screenshot written to " << file->string() << '\n';
  } else {
    std::cerr << "vkstrt: cannot write a screenshot: " << error << '\n';
  }
}

}  // namespace frontend
