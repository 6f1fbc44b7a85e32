// SPDX-License-Identifier: GPL-2.0-or-later
// A web page as the machine's screen and keyboard: each changed frame goes
// to the page's canvas (web/page.js), each key the page takes reaches the
// BIOS as the input script's "key NAME" gives it, a screenshot the page asks
// for is written as the window writes one, and the machine's waits return to
// the browser until their deadline or a key.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "frontend/screenshot.h"
#include "platform/capture/screen_capture.h"
#include "platform/machine/frontend_hooks.h"

namespace frontend {

class PageFrontend final : public vpc::FrontendHooks {
 public:
  // Screenshots go to `screenshot_folder` of the page's file system.
  explicit PageFrontend(std::filesystem::path screenshot_folder)
      : shots_(std::move(screenshot_folder)) {}

  void Pump(vpc::Machine& machine) override;
  bool InputMayCome() const override { return true; }
  bool GiveInput(vpc::Machine& machine) override;
  bool WaitUntil(vpc::Machine& machine, std::chrono::steady_clock::time_point deadline) override;

 private:
  void Present(vpc::Machine& machine);
  void WriteShot(vpc::Machine& machine);

  uint64_t presented_generation_ = ~uint64_t{0};
  vpc::TextCursor presented_cursor_;
  vpc::ScreenImage image_;
  std::vector<uint8_t> rgba_;
  // From where the page offers each for download.
  ScreenshotFolder shots_;
};

}  // namespace frontend
