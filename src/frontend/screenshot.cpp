// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/screenshot.h"

#include <cstdio>
#include <system_error>

namespace frontend {
namespace {

// Hands out numbered file names in one folder and writes PNG pictures under them. Write goes
// through Reserve, which makes the folder and moves next_number_ past the number it gives, so PNG
// and GIF files share one count.
std::filesystem::path NumberedName(int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "vkstrt-%04d%s", number, extension);
  return name;
}

}  // namespace

std::optional<std::filesystem::path> ScreenshotFolder::Write(const vpc::ScreenImage& image,
                                                             std::string& error) {
  std::optional<std::filesystem::path> file = Reserve(".png", error);
  if (!file) return std::nullopt;
  if (!vpc::WritePng(image, *file, error)) {
    // The next shot tries the same number again.
    --next_number_;
    return std::nullopt;
  }
  return file;
}

std::optional<std::filesystem::path> ScreenshotFolder::Reserve(const char* extension,
                                                               std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder_, code);
  if (code) {
    error = "cannot make the folder " + folder_.string() + ": " + code.message();
    return std::nullopt;
  }
  std::filesystem::path file;
  // Only a file with the same extension blocks a number: from 1, with vkstrt-0001.png present, a
  // .png gets 2 but a .gif gets 1.
  for (;; ++next_number_) {
    file = folder_ / NumberedName(next_number_, extension);
    if (!std::filesystem::exists(file, code)) break;
  }
  ++next_number_;
  return file;
}

}  // namespace frontend
