// SPDX-License-Identifier: GPL-2.0-or-later
// An animated capture of the screen over a number of ticks, for the input
// script's `gif` step and the window's capture key. The machine is sampled at
// every pump; a tick in which the picture or its palette changed gives one
// frame, showing the screen as the tick left it, and each frame lasts until
// the next change (or the end of the capture), its delay counted from the
// ticks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "frontend/gif_writer.h"
#include "platform/capture/screen_capture.h"

namespace vpc {
class Machine;
}

namespace frontend {

class GifCapture {
 public:
  // Starts with the screen as it is now, as the picture of tick `tick`: the
  // tick of the front-end's last pump before this moment, whose work the
  // screen shows (the clock may already be in the next tick, which the
  // program has not yet seen), so that a window and a headless replay of
  // its recording start at the same picture.
  GifCapture(vpc::Machine& machine, std::filesystem::path file, uint64_t ticks, uint64_t tick);

  // Takes the picture if it changed; true once the capture is over: its
  // ticks have passed and the file is written, or `error` says why not.
  bool Pump(vpc::Machine& machine, std::string& error);
  // The screen will not change any more: the last picture stands for the
  // ticks that are left, and the file is written now; false with `error` set.
  bool Finish(std::string& error);

  const std::filesystem::path& file() const { return file_; }

 private:
  // Hands the pending picture to the writer, lasting until `tick`.
  bool Emit(uint64_t tick, std::string& error);
  bool TakeIfChanged(vpc::Machine& machine, uint64_t tick, std::string& error);

  std::filesystem::path file_;
  uint64_t start_tick_;
  uint64_t end_tick_;
  GifWriter writer_;
  vpc::ScreenImage pending_;
  uint64_t pending_tick_;
  vpc::ScreenImage scratch_;
  uint64_t generation_;
  vpc::TextCursor cursor_;
};

}  // namespace frontend
