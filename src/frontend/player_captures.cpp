// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/player_captures.h"

#include "frontend/input_recording.h"
#include "platform/capture/screen_capture.h"

namespace frontend {

// Saves screenshots and runs at most one animated capture at a time. Both take their numbered
// files from the same folder object and are noted in the recording, when there is one, by file
// name and tick. A capture lives in capture_ from StartCapture until PumpCapture or EndCapture
// resets it; capture_file_ keeps its path afterwards.
std::optional<std::filesystem::path> PlayerCaptures::Shot(vpc::Machine& machine, uint64_t tick,
                                                          std::string& error) {
  std::optional<std::filesystem::path> file = folder_.Write(vpc::CaptureScreen(machine), error);
  if (file && recording_ != nullptr) recording_->Shot(file->filename(), tick);
  return file;
}

std::optional<std::filesystem::path> PlayerCaptures::StartCapture(vpc::Machine& machine,
                                                                  uint64_t tick,
                                                                  std::string& error) {
  error.clear();
  // The error stays empty here, which tells the caller that a capture runs already.
  if (capture_) return std::nullopt;
  std::optional<std::filesystem::path> file = folder_.Reserve(".gif", error);
  if (!file) return std::nullopt;
  capture_.emplace(machine, *file, kCaptureTicks, tick);
  capture_file_ = *file;
  if (recording_ != nullptr) recording_->Gif(file->filename(), kCaptureTicks, tick);
  return file;
}

std::optional<std::filesystem::path> PlayerCaptures::PumpCapture(vpc::Machine& machine,
                                                                 std::string& error) {
  error.clear();
  if (!capture_ || !capture_->Pump(machine, error)) return std::nullopt;
  // Pump returned true, so the capture is over either way; only the error text tells a failed one
  // apart.
  capture_.reset();
  if (!error.empty()) return std::nullopt;
  return capture_file_;
}

std::optional<std::filesystem::path> PlayerCaptures::EndCapture(std::string& error) {
  error.clear();
  if (!capture_) return std::nullopt;
  const bool written = capture_->Finish(error);
  capture_.reset();
  if (!written) return std::nullopt;
  return capture_file_;
}

}  // namespace frontend
