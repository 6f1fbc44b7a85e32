// SPDX-License-Identifier: GPL-2.0-or-later
// The window's capture key: an animated GIF of the next seconds, numbered
// with the screenshots.
#include <iostream>
#include <string>

#include "frontend/window/window.h"

namespace frontend {

void WindowFrontend::StartCapture(vpc::Machine& machine) {
  std::string error;
  if (const auto file = captures_.StartCapture(machine, StampOfScreen(machine), error)) {
    std::cerr << "vkstrt: capturing " << kCaptureTicks << " ticks to " << file->string() << '\n';
  } else if (!error.empty()) {
    std::cerr << "vkstrt: cannot write a capture: " << error << '\n';
  }
}

void WindowFrontend::PumpCapture(vpc::Machine& machine) {
  std::string error;
  const auto file = captures_.PumpCapture(machine, error);
  SayCaptureEnded(file, error);
}

// A capture that the run's end cuts short is written with what it has: the
// player asked for it, and the recording's replay writes it so.
void WindowFrontend::RunEnded(vpc::Machine&) {
  std::string error;
  const auto file = captures_.EndCapture(error);
  SayCaptureEnded(file, error);
}

void WindowFrontend::SayCaptureEnded(const std::optional<std::filesystem::path>& file,
                                     const std::string& error) {
  if (file) {
    std::cerr << "vkstrt: capture written to " << file->string() << '\n';
  } else if (!error.empty()) {
    std::cerr << "vkstrt: cannot write the capture " << captures_.capture_file().string() << ": "
              << error << '\n';
  }
}

}  // namespace frontend
