// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshots and captures, the window's and the page's: numbered PNG and GIF files
// (vkstrt-0001.png, vkstrt-0002.gif, ...) in one host folder, made when the
// first one is written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/capture/screen_capture.h"

namespace frontend {

class ScreenshotFolder {
 public:
  explicit ScreenshotFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Writes the image under the lowest number from the last one written on
  // whose file does not exist yet, so that earlier runs' shots stay. The
  // file written, or nullopt with `error` set.
  std::optional<std::filesystem::path> Write(const vpc::ScreenImage& image, std::string& error);
  // The file that the next picture of this kind (".gif") is to go to, its
  // number taken, the folder made; nullopt with `error` set.
  std::optional<std::filesystem::path> Reserve(const char* extension, std::string& error);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int next_number_ = 1;
};

}  // namespace frontend
