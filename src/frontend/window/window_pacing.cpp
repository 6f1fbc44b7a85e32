// SPDX-License-Identifier: GPL-2.0-or-later
// When the window takes its events and presents a frame: as often as the
// display refreshes, once what the frame would show has changed.
#include "frontend/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "frontend/headless.h"
#include "frontend/input_recording.h"
#include "frontend/window/window_sdl.h"
#include "platform/capture/screen_capture.h"
#include "platform/machine/machine.h"

namespace frontend {
namespace {

using std::chrono::milliseconds;

// Events are taken at most this often while the program keeps pumping; a
// key waits at most this long, far below a frame.
constexpr milliseconds kEventPollInterval{1};

}  // namespace

void WindowFrontend::Pump(vpc::Machine& machine) {
  const Clock::time_point now = Clock::now();
  if (now >= next_event_poll_) {
    next_event_poll_ = now + kEventPollInterval;
    TakeEvents(machine);
  }
  if (script_ != nullptr) script_->Pump(machine);
  PumpCapture(machine);
  PresentIfDue(machine, now, ProgramState::Busy);
  if (title_busy_) ShowActivity(machine, now);  // the work is over: the plain title again
  if (options_.recording != nullptr) {
    if (const std::optional<uint64_t> after = machine.OutOfStepAfter()) {
      options_.recording->FellBehind(*after);
    }
  }
}

bool WindowFrontend::GiveInput(vpc::Machine& machine) {
  at_rest_ = true;
  bool given = GiveHeld(machine);
  if (script_ != nullptr) given |= script_->GiveInput(machine);
  at_rest_ = false;
  return given;
}

void WindowFrontend::ServeWhileBusy(vpc::Machine& machine) {
  const Clock::time_point now = Clock::now();
  next_event_poll_ = now + kEventPollInterval;
  busy_in_dos_ = true;
  TakeEvents(machine);
  busy_in_dos_ = false;
  PumpCapture(machine);
  PresentIfDue(machine, now, ProgramState::Busy);
  ShowActivity(machine, now);
}

void WindowFrontend::ShowActivity(vpc::Machine& machine, Clock::time_point now) {
  constexpr std::chrono::seconds kShownAfter{1};
  const vpc::Machine::Activity& activity = machine.activity();
  const bool shown = !activity.what.empty() && now - activity.since >= kShownAfter;
  if (!shown && !title_busy_) return;
  // ASCII: X11 takes other characters in a title only in a UTF-8 locale,
  // which the program does not set.
  std::string title = shown ? "vkstrt - " + activity.what + "..." : std::string("vkstrt");
  for (char& c : title) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  if (title == title_) return;
  title_ = title;
  title_busy_ = shown;
  SDL_SetWindowTitle(sdl_->window.get(), title.c_str());
}

uint64_t WindowFrontend::StampOfScreen(vpc::Machine& machine) const {
  return at_rest_ ? vpc::Clock::TickAt(machine.VirtualNow()) : machine.TickOnScreen();
}

bool WindowFrontend::Holds() const {
  return !held_.empty();
}

bool WindowFrontend::WaitUntil(vpc::Machine& machine, Clock::time_point deadline) {
  for (;;) {
    Clock::time_point now = Clock::now();
    PresentIfDue(machine, now, ProgramState::Waiting);
    if (now >= deadline) return false;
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
      Handle(machine, event);
      TakeEvents(machine);
      if (Holds()) return true;
    }
  }
}

bool WindowFrontend::FrameChanged(vpc::Machine& machine) {
  if (redraw_ || machine.card().generation() != shown_generation_) return true;
  if (machine.card().display().kind != vpc::DisplayKind::Text) return false;
  return vpc::CurrentTextCursor(machine) != shown_cursor_;
}

WindowFrontend::Clock::time_point WindowFrontend::NextFrameWake(vpc::Machine& machine,
                                                                Clock::time_point now) const {
  if (redraw_ || machine.card().generation() != shown_generation_) {
    return key_shown_next_ ? now : std::max(now, next_frame_allowed_);
  }
  if (machine.card().display().kind != vpc::DisplayKind::Text) return Clock::time_point::max();
  const vpc::Clock& clock = machine.clock();
  const Clock::time_point blink = clock.HostInstant(machine.card().NextCursorBlink(clock.Now()));
  return std::max(blink, next_frame_allowed_);
}

void WindowFrontend::PresentIfDue(vpc::Machine& machine, Clock::time_point now,
                                  ProgramState state) {
  if (!FrameChanged(machine)) return;
  if (!change_seen_) change_seen_ = now;
  // What a key did is shown at once, even right after a frame of the pulse.
  const bool key_frame = key_shown_next_ && state == ProgramState::Waiting;
  if (now < next_frame_allowed_ && !key_frame) return;
  // A busy program is most likely still drawing: its picture is shown when
  // it stops to wait, or once it has kept the change from the screen for a
  // whole frame.
  if (state == ProgramState::Busy && now - *change_seen_ < frame_interval_) return;
  change_seen_.reset();
  // Read the state before drawing, so that a change made meanwhile shows
  // on the next frame.
  const bool whole = redraw_;
  redraw_ = false;
  shown_generation_ = machine.card().generation();
  shown_cursor_ = vpc::CurrentTextCursor(machine);
  next_frame_allowed_ = now + frame_interval_;
  key_shown_next_ = false;
  Present(machine, whole);
}

}  // namespace frontend
