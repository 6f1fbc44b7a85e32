// SPDX-License-Identifier: GPL-2.0-or-later
// The window's capture key: an animated GIF of the next seconds, numbered
// with the screenshots.
#include <iostream>
#include <string>

#include "frontend/input_recording.h"
#include "frontend/window/window.h"
#include "frontend/window/window_sdl.h"
#include "platform/machine/machine.h"

namespace frontend {
namespace {

// Five seconds: a few turns of the menu's pulse.
constexpr uint64_t kCaptureTicks = 91;

}  // namespace

void WindowFrontend::StartCapture(vpc::Machine& machine) {
  if (capture_) return;
  std::string error;
  const std::optional<std::filesystem::path> file = sdl_->screenshots->Reserve(".gif", error);
  if (!file) {
    std::cerr << "vkstrt: cannot write a capture: " << error << '\n';
    return;
  }
  const uint64_t tick = StampOfScreen(machine);
  capture_.emplace(machine, *file, kCaptureTicks, tick);
  std::cerr << "vkstrt: capturing " << kCaptureTicks << " ticks to " << file->string() << '\n';
  if (options_.recording != nullptr) {
    options_.recording->Gif(file->filename(), kCaptureTicks, tick);
  }
}

void WindowFrontend::PumpCapture(vpc::Machine& machine) {
  if (!capture_) return;
  std::string error;
  if (!capture_->Pump(machine, error)) return;
  if (error.empty()) {
    std::cerr << "vkstrt: capture written to " << capture_->file().string() << '\n';
  } else {
    std::cerr << "vkstrt: cannot write the capture " << capture_->file().string() << ": " << error
              << '\n';
  }
  capture_.reset();
}

}  // namespace frontend
