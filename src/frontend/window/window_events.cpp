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
#include "platform/machine.h"
#include "platform/screen_capture.h"

namespace frontend {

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
          if (event.key.repeat != 0) return false;
          if (at_rest_ || busy_in_dos_) {
            TakeScreenshot(machine);
          } else {
            held_screenshot_ = true;
          }
          return false;
        case WindowCommand::Capture:
          if (event.key.repeat != 0) return false;
          if (at_rest_ || busy_in_dos_) {
            StartCapture(machine);
          } else {
            held_capture_ = true;
          }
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
  if (at_rest_) return Give(machine, key);
  constexpr size_t kBiosBufferKeys = 15;
  if (held_keys_.size() < kBiosBufferKeys) held_keys_.push_back(key);
  return false;
}

bool WindowFrontend::Give(vpc::Machine& machine, vpc::KeyStroke key) {
  TraceKey(key);
  // A full buffer drops the key, as the BIOS does (with a beep).
  if (!machine.keyboard().Push(key)) return false;
  if (options_.recording != nullptr) options_.recording->Key(key, machine.clock().ElapsedTicks());
  return true;
}

bool WindowFrontend::GiveHeld(vpc::Machine& machine) {
  bool given = false;
  for (const vpc::KeyStroke& key : held_keys_)
    given |= Give(machine, key);
  held_keys_.clear();
  if (held_screenshot_) TakeScreenshot(machine);
  if (held_capture_) StartCapture(machine);
  held_screenshot_ = held_capture_ = false;
  return given;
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
    if (options_.recording != nullptr) {
      options_.recording->Shot(file->filename(), StampOfScreen(machine));
    }
  } else {
    std::cerr << "vkstrt: cannot write a screenshot: " << error << '\n';
  }
}

}  // namespace frontend
