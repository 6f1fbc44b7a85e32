// SPDX-License-Identifier: GPL-2.0-or-later
// A web page as the machine's screen and keyboard: each changed frame goes
// to the page's canvas (web/page.js); what the player does there (keys as the
// input script's "key NAME" gives them, a screenshot, a capture) reaches the
// program in the order it came, once the program waits, as the window's
// does, noted in the run's recording; the machine's waits return to the
// browser until their deadline or a key.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/frame_changes.h"
#include "frontend/player_captures.h"
#include "frontend/window_options.h"
#include "platform/capture/screen_capture.h"
#include "platform/machine/frontend_hooks.h"

namespace frontend {

class PageFrontend final : public vpc::FrontendHooks {
 public:
  explicit PageFrontend(const WindowOptions& options);

  void Pump(vpc::Machine& machine) override;
  bool InputMayCome() const override { return true; }
  bool GiveInput(vpc::Machine& machine) override;
  bool WaitUntil(vpc::Machine& machine, std::chrono::steady_clock::time_point deadline) override;
  void RunEnded(vpc::Machine& machine) override;

 private:
  void Present(vpc::Machine& machine);
  // What PumpCapture or the run's end gave: the file offered, or why not.
  void CaptureEnded(vpc::Machine& machine, const std::optional<std::filesystem::path>& file,
                    const std::string& error);
  // What the page's queue held: a key; true when the BIOS buffer took it.
  bool Give(vpc::Machine& machine, std::string_view name);

  InputRecording* recording_;
  PlayerCaptures captures_;
  uint64_t presented_generation_ = ~uint64_t{0};
  vpc::TextCursor presented_cursor_;
  vpc::ScreenImage image_;
  FrameChanges changes_;
  // The canvas's picture as the page was last given it.
  std::vector<uint32_t> rgba_;
};

}  // namespace frontend
