// SPDX-License-Identifier: GPL-2.0-or-later
// A web page as the machine's screen and keyboard: each changed frame goes
// to the page's canvas (web/page.js), each key the page takes reaches the
// BIOS as the input script's "key NAME" gives it, and the machine's waits
// return to the browser until their deadline or a key.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/capture/screen_capture.h"
#include "platform/machine/frontend_hooks.h"

namespace frontend {

class PageFrontend final : public vpc::FrontendHooks {
 public:
  void Pump(vpc::Machine& machine) override;
  bool InputMayCome() const override { return true; }
  bool GiveInput(vpc::Machine& machine) override;
  bool WaitUntil(vpc::Machine& machine, std::chrono::steady_clock::time_point deadline) override;

 private:
  void Present(vpc::Machine& machine);

  uint64_t presented_generation_ = ~uint64_t{0};
  vpc::TextCursor presented_cursor_;
  vpc::ScreenImage image_;
  std::vector<uint8_t> rgba_;
};

}  // namespace frontend
