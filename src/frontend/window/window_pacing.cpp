// When the window takes its events and presents a frame: as often as the
// display refreshes, once what the frame would show has changed.
#include "frontend/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "frontend/headless.h"
#include "platform/bios_data_area.h"
#include "platform/machine.h"

namespace frontend {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Events are taken at most this often while the program keeps pumping; a
// key waits at most this long, far below a frame.
constexpr milliseconds kEventPollInterval{1};
// The VGA's text cursor changes between shown and hidden every 8 frames of
// its 70 Hz display.
constexpr nanoseconds kCursorHalfPeriod{8 * 1'000'000'000LL / 70};

}  // namespace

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

}  // namespace frontend
