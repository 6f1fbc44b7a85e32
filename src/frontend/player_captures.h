// SPDX-License-Identifier: GPL-2.0-or-later
// The screenshots and animated captures a player takes in the window or the
// page: numbered files in the screenshot folder, each noted in the recording
// (when the run keeps one) at the tick whose screen it shows, so that the
// recording's replay takes the same picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "frontend/gif_capture.h"
#include "frontend/screenshot.h"

namespace vpc {
class Machine;
}

namespace frontend {

class InputRecording;

// A capture lasts five seconds: a few turns of the menu's pulse.
inline constexpr uint64_t kCaptureTicks = 91;

class PlayerCaptures {
 public:
  // `recording` may be nullptr; it outlives these.
  PlayerCaptures(std::filesystem::path folder, InputRecording* recording)
      : folder_(std::move(folder)), recording_(recording) {}

  // The screen as the program drew it, as tick `tick` left it: the file
  // written, or nullopt with `error` set.
  std::optional<std::filesystem::path> Shot(vpc::Machine& machine, uint64_t tick,
                                            std::string& error);
  // A capture of the next kCaptureTicks ticks from the screen as tick `tick`
  // left it: the file it goes to, or nullopt with `error` set (empty when
  // one runs already).
  std::optional<std::filesystem::path> StartCapture(vpc::Machine& machine, uint64_t tick,
                                                    std::string& error);
  // Takes the running capture's picture; once its ticks are over, the file
  // it wrote (or nullopt with `error` set), and none runs any more. nullopt
  // with `error` empty while one runs or none does.
  std::optional<std::filesystem::path> PumpCapture(vpc::Machine& machine, std::string& error);
  // The program has ended: the running capture's last picture stands for
  // the ticks that are left and its file is written now, as PumpCapture
  // says.
  std::optional<std::filesystem::path> EndCapture(std::string& error);
  // The file of the capture that is running or was the last one.
  const std::filesystem::path& capture_file() const { return capture_file_; }

 private:
  ScreenshotFolder folder_;
  InputRecording* recording_;
  std::optional<GifCapture> capture_;
  std::filesystem::path capture_file_;
};

}  // namespace frontend
