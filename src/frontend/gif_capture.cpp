// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/gif_capture.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/machine/machine.h"

namespace frontend {
namespace {

// A GIF delay holds at most this many centiseconds; a longer still picture
// becomes several frames.
constexpr uint64_t kLongestDelay = 0xFFFF;

bool SamePicture(const vpc::ScreenImage& a, const vpc::ScreenImage& b) {
  return a.width == b.width && a.height == b.height && a.indexed == b.indexed &&
         a.pixels == b.pixels && (!a.indexed || a.palette == b.palette);
}

}  // namespace

GifCapture::GifCapture(vpc::Machine& machine, std::filesystem::path file, uint64_t ticks,
                       uint64_t tick)
    : file_(std::move(file)),
      start_tick_(tick),
      // Saturated: a capture of more ticks than are left runs to the end.
      end_tick_(ticks > UINT64_MAX - start_tick_ ? UINT64_MAX : start_tick_ + ticks),
      writer_(file_),
      pending_(vpc::CaptureScreen(machine)),
      pending_tick_(start_tick_),
      generation_(machine.card().generation()) {}

bool GifCapture::Pump(vpc::Machine& machine, std::string& error) {
  const uint64_t tick = machine.clock().ElapsedTicks();
  if (tick >= end_tick_) {
    Finish(error);
    return true;
  }
  return !TakeIfChanged(machine, tick, error);
}

bool GifCapture::TakeIfChanged(vpc::Machine& machine, uint64_t tick, std::string& error) {
  // The cursor's blink changes a text screen without the card's knowing.
  const vpc::TextCursor cursor = machine.card().display().kind == vpc::DisplayKind::Text
                                     ? vpc::CapturedTextCursor(machine)
                                     : vpc::TextCursor{};
  if (machine.card().generation() == generation_ && cursor == cursor_) return true;
  generation_ = machine.card().generation();
  cursor_ = cursor;
  vpc::CaptureScreen(machine, scratch_);
  if (SamePicture(scratch_, pending_)) return true;
  // Within one tick only the last picture counts: it is what the tick shows.
  if (tick != pending_tick_ && !Emit(tick, error)) return false;
  std::swap(pending_, scratch_);
  pending_tick_ = tick;
  return true;
}

bool GifCapture::Emit(uint64_t tick, std::string& error) {
  uint64_t from = CentisecondsAtTick(pending_tick_ - start_tick_);
  const uint64_t to = CentisecondsAtTick(tick - start_tick_);
  do {
    const uint64_t delay = std::min(to - from, kLongestDelay);
    if (!writer_.Add(pending_, static_cast<uint16_t>(delay), error)) return false;
    from += delay;
  } while (from < to);
  return true;
}

bool GifCapture::Finish(std::string& error) {
  return Emit(end_tick_, error) && writer_.Finish(error);
}

}  // namespace frontend
