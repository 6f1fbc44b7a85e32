// SPDX-License-Identifier: GPL-2.0-or-later
// The idle rule. The program busy-polls the tick count, the retrace bit and
// the keyboard; a poll that sees nothing new means it waits for time to pass.
// After answering such a poll the real clock sleeps until the next change
// (or input) and the virtual clock jumps there, so that polling costs no
// host time and virtual runs are repeatable.
//
// A waiting key holds time back only while the program looks at the
// keyboard between its polls: then it is about to take the key, and moving
// time first would delay it. A program that keeps polling the clock without
// looking at the keyboard (a plain wait for the next tick with a key typed
// ahead) is not taking the key, and holding time back would stall it. Nor is
// one that sees the key for many polls and leaves it there. A key is waiting
// while a key read would return at once: one in the BIOS buffer, or the scan
// code of an extended key that the console has read and not yet handed over.
//
// On the real clock time also passes while the program is busy, which the
// virtual clock never shows it; the machine notes the first tick read, or
// the first wait begun, where that made a difference, so that a window's
// recording can say from where its replay may differ.
//
// Input is given only when the program is about to wait, at the start of a
// wait or where input ends one early: a window's run and its replay then
// give each key between the same two polls.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/host/sleep.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_impl.h"

namespace vpc {

namespace {

// Input status register 1: bit 3 vertical retrace, bit 0 display disabled.
// The display is blanked while the retrace lasts, so both bits go together.
constexpr uint8_t kStatusVerticalRetrace = 0x08;
constexpr uint8_t kStatusDisplayDisabled = 0x01;
// A 70 Hz display whose vertical retrace takes the first 1/20 of each frame.
constexpr int64_t kFrameNanoseconds = 1'000'000'000 / 70;
constexpr int64_t kRetraceNanoseconds = kFrameNanoseconds / 20;

// Key tests in a row, with no tick or retrace read between them, after which
// the program is taken to be waiting for input.
constexpr int kKeyTestsBeforeIdle = 64;
// Polls that a waiting key may hold time back for: a program that sees the
// key this often without taking it is not about to take it.
constexpr int kPollsHeldForAKey = 64;

// Whether a poll that has just been answered means the program waits for
// time to pass (the rule above). `held_polls` counts the polls in a
// row that a waiting key has held time back for.
bool PollMovesTime(bool same, bool key_about_to_be_taken, int& held_polls) {
  if (same && key_about_to_be_taken && ++held_polls < kPollsHeldForAKey) return false;
  held_polls = 0;
  return same;
}

bool KeyWaiting(const Keyboard& keyboard, const Console& console) {
  return keyboard.HasKey() || console.ScanPending();
}

}  // namespace

void Machine::WaitUntilTime(std::chrono::nanoseconds t, WaitingOn on) {
  EndOnStopSignal();
  clock_.Start();
  impl_->polls_tick_count = on == WaitingOn::TickCount;
  // Busy into a later tick than a virtual run would stand in: the wait's
  // end, counted from the real clock, differs from the replay's.
  if (clock_.kind() == ClockKind::Real &&
      Clock::TickAt(clock_.Now()) > Clock::TickAt(impl_->waited_to)) {
    NoteOutOfStep();
  }
  if (!GiveInput()) {
    if (clock_.kind() == ClockKind::Virtual) {
      WaitVirtuallyUntil(t);
    } else {
      WaitReallyUntil(t);
    }
  }
  PumpFrontend();
}

void Machine::WaitVirtuallyUntil(std::chrono::nanoseconds t) {
  // A wait that runs into the next tick stops at its start, where the input
  // of that tick falls due, as a key arrives in a window at any moment of a
  // wait.
  for (;;) {
    const std::chrono::nanoseconds tick_start = clock_.TickStart(clock_.ElapsedTicks() + 1);
    if (tick_start >= t) {
      clock_.AdvanceTo(t);
      return;
    }
    clock_.AdvanceTo(tick_start);
    PumpFrontend();
    if (GiveInput()) return;
  }
}

void Machine::WaitReallyUntil(std::chrono::nanoseconds t) {
  for (;;) {
    bool came = false;
    if (frontend_ != nullptr) {
      came = frontend_->WaitUntil(*this, clock_.HostInstant(t));
    } else {
      host::SleepUntil(clock_.HostInstant(t));
    }
    const std::chrono::nanoseconds now = clock_.Now();
    if (!came || now >= t) {
      // A host that woke late, or the window's own work meanwhile (writing
      // a screenshot), is no time of the machine's: the wait ends at its
      // deadline, as a replay's does.
      if (Clock::TickAt(now) > Clock::TickAt(t)) clock_.HoldBack(now - t);
      impl_->waited_to = t;
      return;
    }
    // Input came: the program takes it where a replay gives it, at rest in
    // this tick (at the start of the wait, or of the tick it ran into).
    impl_->waited_to = std::max(impl_->waited_to, clock_.TickStart(Clock::TickAt(now)));
    if (GiveInput()) return;
  }
}

void Machine::NoteOutOfStep() {
  if (!impl_->out_of_step_after) impl_->out_of_step_after = impl_->last_tick_seen;
}

void Machine::NoteTickSeen(uint64_t elapsed) {
  Impl& s = *impl_;
  if (elapsed > std::max(s.last_tick_seen, Clock::TickAt(VirtualNow()))) NoteOutOfStep();
  s.last_tick_seen = elapsed;
  s.polls_tick_count = true;
}

std::optional<uint64_t> Machine::OutOfStepAfter() const {
  return impl_->out_of_step_after;
}

std::chrono::nanoseconds Machine::VirtualNow() const {
  return clock_.kind() == ClockKind::Virtual ? clock_.Now() : impl_->waited_to;
}

uint64_t Machine::TickOnScreen() const {
  const uint64_t now = clock_.ElapsedTicks();
  return impl_->polls_tick_count ? std::min(impl_->last_tick_seen, now) : now;
}

void Machine::WaitForNextTick(WaitingOn on) {
  WaitUntilTime(clock_.TickStart(clock_.ElapsedTicks() + 1), on);
}

void Machine::AfterTickRead() {
  Impl& s = *impl_;
  const uint32_t value = BiosTicks();
  const bool same = s.last_tick_read == value;
  const bool key_about_to_be_taken =
      s.keyboard_polled_since_tick_read && KeyWaiting(keyboard_, console_);
  s.last_tick_read = value;
  s.keyboard_polled_since_tick_read = false;
  s.empty_key_tests = 0;
  if (PollMovesTime(same, key_about_to_be_taken, s.held_tick_polls)) {
    WaitForNextTick(WaitingOn::TickCount);
  }
}

uint8_t Machine::InputStatus() {
  const auto status_at = [](std::chrono::nanoseconds t) {
    const bool retrace = t.count() % kFrameNanoseconds < kRetraceNanoseconds;
    return retrace ? uint8_t{kStatusVerticalRetrace | kStatusDisplayDisabled} : uint8_t{0};
  };
  if (impl_->pumping) return status_at(clock_.Now());
  PumpFrontend();
  Impl& s = *impl_;
  const auto now = clock_.Now();
  const uint8_t value = status_at(now);
  const bool same = s.last_status_read == value;
  const bool key_about_to_be_taken =
      s.keyboard_polled_since_status_read && KeyWaiting(keyboard_, console_);
  s.last_status_read = value;
  s.keyboard_polled_since_status_read = false;
  s.empty_key_tests = 0;
  if (PollMovesTime(same, key_about_to_be_taken, s.held_status_polls)) {
    const int64_t frame_start = now.count() - now.count() % kFrameNanoseconds;
    const int64_t in_frame = now.count() - frame_start;
    const int64_t edge = in_frame < kRetraceNanoseconds ? frame_start + kRetraceNanoseconds
                                                        : frame_start + kFrameNanoseconds;
    WaitUntilTime(std::chrono::nanoseconds(edge), WaitingOn::Other);
  }
  return value;
}

std::optional<KeyStroke> Machine::TestKey() {
  if (impl_->pumping) return keyboard_.Peek();
  PumpFrontend();
  Impl& s = *impl_;
  s.keyboard_polled_since_tick_read = true;
  s.keyboard_polled_since_status_read = true;
  if (const auto key = keyboard_.Peek()) {
    s.empty_key_tests = 0;
    return key;
  }
  if (console_.ScanPending()) {
    s.empty_key_tests = 0;
    return std::nullopt;
  }
  if (++s.empty_key_tests >= kKeyTestsBeforeIdle) {
    s.empty_key_tests = 0;
    // Real clock: sleep until the next tick or input rather than spin. The
    // virtual clock does not move for key tests alone, except that with input
    // still to come (a script step that waits for ticks to pass before its
    // next key) only the clock moving lets that input arrive; the next tick
    // boundary is the earliest moment a step can fall due.
    const bool input_may_come = frontend_ != nullptr && frontend_->InputMayCome();
    if (clock_.kind() == ClockKind::Real || input_may_come) WaitForNextTick(WaitingOn::Other);
  }
  return std::nullopt;
}

KeyStroke Machine::TakeKey() {
  impl_->keyboard_polled_since_tick_read = true;
  impl_->keyboard_polled_since_status_read = true;
  WaitForKey();
  return keyboard_.Pop();
}

}  // namespace vpc
