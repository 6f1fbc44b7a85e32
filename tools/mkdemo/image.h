// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures as the launcher reads them: indexed images, their palettes, and
// the two file layouts (the fixed 320x200 8-bit BMP and the small 8-bit TGA).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mkdemo {

// 8-bit components; the launcher hands v >> 2 to the DAC.
struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};
using Palette = std::array<Rgb, 256>;

// A 6-bit DAC value widened so that a picture viewer shows what the DAC shows.
constexpr uint8_t Widen6(int v6) {
  return static_cast<uint8_t>((v6 << 2) | (v6 >> 4));
}

struct IndexedImage {
  IndexedImage() = default;
  IndexedImage(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
  uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row 0 at the top
};

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr size_t kBmpPixelOffset = 1078;
constexpr size_t kBmpFileBytes = kBmpPixelOffset + size_t(kScreenWidth) * kScreenHeight;

// A standard uncompressed 8-bit bitmap of 320x200 with a 40-byte information
// header and a full colour table: 65,078 bytes, rows bottom-up at 1078.
std::vector<uint8_t> EncodeBmp(const IndexedImage& image, const Palette& palette);

enum class TgaOrigin { BottomLeft, TopLeft };

struct TgaOptions {
  TgaOrigin origin = TgaOrigin::BottomLeft;
  // With a colour map the file is colour-mapped (type 1, 24-bit entries),
  // without one it is greyscale (type 3). The launcher skips the map either way.
  const Palette* colour_map = nullptr;
  std::string image_id;
};

std::vector<uint8_t> EncodeTga(const IndexedImage& image, const TgaOptions& options);

// Writes the bytes, creating the parent folders; throws std::runtime_error.
void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace mkdemo
