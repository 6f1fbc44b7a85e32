// SPDX-License-Identifier: GPL-2.0-or-later
#include "icon.h"

#include <array>
#include <stdexcept>
#include <string>

#include "art.h"
#include "platform/screen_capture.h"

namespace mkdemo {

namespace {

// The square of the picture around its sun (centred at 160,70), down to the
// first lines of the grid.
constexpr int kCropX = 85;
constexpr int kCropY = 15;
constexpr int kCropSide = 150;
constexpr std::array<int, 6> kSizes = {16, 32, 48, 64, 128, 256};
// Samples a side for each icon pixel, averaged: smooth when shrinking, and
// soft-edged blocks when growing.
constexpr int kSamples = 4;

vpc::ScreenImage Scaled(const Picture& picture, int size) {
  vpc::ScreenImage icon;
  icon.width = size;
  icon.height = size;
  icon.pixels.reserve(size_t(size) * size_t(size) * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<int, 3> sum{};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const int px = kCropX + (x * kSamples + sx) * kCropSide / (size * kSamples);
          const int py = kCropY + (y * kSamples + sy) * kCropSide / (size * kSamples);
          const Rgb& c = picture.palette[picture.image.at(px, py)];
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
        }
      }
      for (const int s : sum)
        icon.pixels.push_back(uint8_t(s / (kSamples * kSamples)));
    }
  }
  return icon;
}

}  // namespace

void WriteIcons(const std::filesystem::path& out) {
  const Picture picture = ShowPicture();
  for (const int size : kSizes) {
    const std::string name = std::to_string(size) + 'x' + std::to_string(size);
    const std::filesystem::path file = out / name / "apps" / "vkstrt.png";
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!vpc::WritePng(Scaled(picture, size), file, error)) throw std::runtime_error(error);
  }
}

}  // namespace mkdemo
