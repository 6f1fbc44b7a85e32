// SPDX-License-Identifier: GPL-2.0-or-later
#include "icon.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "art.h"
#include "image.h"
#include "platform/capture/screen_capture.h"

namespace mkdemo {

namespace {

// The square of the picture around its sun (centred at 160,70), down to the
// first lines of the grid.
constexpr int kCropX = 85;
constexpr int kCropY = 15;
constexpr int kCropSide = 150;
constexpr std::array<int, 7> kSizes = {16, 24, 32, 48, 64, 128, 256};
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

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(uint8_t(value >> (8 * i)));
}

// A Windows icon of PNG pictures (as Windows Vista and later read them):
// the directory, an entry for each size, then the pictures.
std::vector<uint8_t> IconFile(const std::vector<std::pair<int, std::string>>& pngs) {
  constexpr uint32_t kHeaderBytes = 6;
  constexpr uint32_t kEntryBytes = 16;
  std::vector<uint8_t> ico;
  PutLe(ico, 0, 2);  // reserved
  PutLe(ico, 1, 2);  // an icon, not a cursor
  PutLe(ico, uint32_t(pngs.size()), 2);
  uint32_t offset = kHeaderBytes + kEntryBytes * uint32_t(pngs.size());
  for (const auto& [size, png] : pngs) {
    PutLe(ico, size >= 256 ? 0 : uint32_t(size), 1);  // 0 stands for 256
    PutLe(ico, size >= 256 ? 0 : uint32_t(size), 1);
    PutLe(ico, 0, 1);   // no palette
    PutLe(ico, 0, 1);   // reserved
    PutLe(ico, 1, 2);   // planes
    PutLe(ico, 24, 2);  // bits a pixel: RGB
    PutLe(ico, uint32_t(png.size()), 4);
    PutLe(ico, offset, 4);
    offset += uint32_t(png.size());
  }
  for (const auto& entry : pngs)
    ico.insert(ico.end(), entry.second.begin(), entry.second.end());
  return ico;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void WriteIcons(const std::filesystem::path& out, const std::filesystem::path& ico) {
  const Picture picture = ShowPicture();
  std::vector<std::pair<int, std::string>> pngs;
  for (const int size : kSizes) {
    const std::string name = std::to_string(size) + 'x' + std::to_string(size);
    const std::filesystem::path file = out / name / "apps" / "vkstrt.png";
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!vpc::WritePng(Scaled(picture, size), file, error)) throw std::runtime_error(error);
    pngs.emplace_back(size, ReadBytes(file));
  }
  if (!ico.empty()) WriteFile(ico, IconFile(pngs));
}

}  // namespace mkdemo
