// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/watching_frontend.h"

#include <algorithm>
#include <utility>

#include "platform/machine/machine.h"

namespace frontend {
namespace {

// A change shows within two looks (the second sees that it has settled):
// well within a second.
constexpr std::chrono::milliseconds kLookInterval{200};

}  // namespace

WatchingFrontend::WatchingFrontend(vpc::FrontendHooks& inner, std::filesystem::path folder)
    : inner_(inner),
      // The kinds of the menu's files (the configuration, scripts and font
      // descriptions, pictures), not the report the launcher writes as it
      // starts (Vbe.log) or the window's shots, which would start it again
      // and again.
      watch_(std::move(folder), {".ini", ".txt", ".bmp", ".tga"}),
      next_look_(Clock::now() + kLookInterval) {}

void WatchingFrontend::Pump(vpc::Machine& machine) {
  inner_.Pump(machine);
  LookIfDue(machine);
}

bool WatchingFrontend::WaitUntil(vpc::Machine& machine, Clock::time_point deadline) {
  for (;;) {
    const Clock::time_point slice_end = std::min(deadline, next_look_);
    const bool came = inner_.WaitUntil(machine, slice_end);
    LookIfDue(machine);
    if (came) return true;
    if (Clock::now() >= deadline) return false;
  }
}

void WatchingFrontend::ProgramStarting(vpc::Machine& machine) {
  inner_.ProgramStarting(machine);
  in_program_ = true;
}

void WatchingFrontend::ProgramEnded(vpc::Machine& machine) {
  inner_.ProgramEnded(machine);
  in_program_ = false;
}

bool WatchingFrontend::TakeRestart() {
  return std::exchange(restart_, false);
}

void WatchingFrontend::LookIfDue(vpc::Machine& machine) {
  const Clock::time_point now = Clock::now();
  if (in_program_ || now < next_look_) return;
  next_look_ = now + kLookInterval;
  // An editor's save may take more than one write: the launcher starts
  // again once a look sees no further change.
  const bool changed = watch_.Changed();
  if (changed || !changing_) {
    changing_ = changed;
    return;
  }
  changing_ = false;
  restart_ = true;
  // The front-end shows the next machine's screen whole.
  inner_.ProgramEnded(machine);
  machine.Stop(0, "");
}

}  // namespace frontend
