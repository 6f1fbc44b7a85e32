// The window's screenshots: numbered PNG files (vkstrt-0001.png, ...) in one
// host folder, made when the first one is written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/screen_capture.h"

namespace frontend {

class ScreenshotFolder {
 public:
  explicit ScreenshotFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Writes the image under the lowest number from the last one written on
  // whose file does not exist yet, so that earlier runs' shots stay. The
  // file written, or nullopt with `error` set.
  std::optional<std::filesystem::path> Write(const vpc::ScreenImage& image, std::string& error);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int next_number_ = 1;
};

}  // namespace frontend
